#pragma once
// The catalogue record of a locomotive or of a fixed train set.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

ENGINE_ENUM(JobType, Passenger = 0, Goods = 1, Mixed = 2, Shunting = 3);
ENGINE_ENUM(EngineType, None = 0, electric = 1, diesel = 2);
// `integral`: a set that runs as built; `mixable`: a locomotive hauling the coaches chosen for it.
ENGINE_ENUM(FormationType, integral = 0, mixable = 1);

class EngineClass : public engine::Component {
    ENGINE_COMPONENT(EngineClass)

    JobType jobType = JobType::Passenger;
    EngineType engineType = EngineType::None;
    FormationType formationType = FormationType::integral;
    std::string speedValue;
    std::string powerValue;
    std::string serviceValue;
    std::string operatorValue;
    std::string nameValue;
    std::string jobValue;
    std::string operatorValueShort;
    int maxspeed = 0;  // the speed model's internal units
    int coach_Permit = -1;
    std::string description;
    // Side views: entry 0 the locomotive, entry 1 every further car of an integral set.
    std::vector<std::string> sideProfile;

    template <class V>
    void fields(V& v) {
        v("jobType", jobType);
        v("engineType", engineType);
        v("formationType", formationType);
        v("speedValue", speedValue);
        v("powerValue", powerValue);
        v("serviceValue", serviceValue);
        v("operatorValue", operatorValue);
        v("nameValue", nameValue);
        v("jobValue", jobValue);
        v("operatorValueShort", operatorValueShort);
        v("maxspeed", maxspeed);
        v("coach_Permit", coach_Permit);
        v("description", description);
        v("sideProfile", sideProfile);
    }
};
