#pragma once
// The catalogue record of a coach or wagon type.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"
#include "game/core/PermitTypes.h"

ENGINE_ENUM(CoachType, Passenger = 0, Goods = 1);

class CoachClass : public engine::Component {
    ENGINE_COMPONENT(CoachClass)

    CoachType coachType = CoachType::Passenger;
    std::string nameValue;
    std::string description;
    bool isInterior = false;
    bool locked = false;
    // Share in per cent of a career trip's stations that may be passed without stopping.
    int percentage = 0;
    std::string sideProfile;  // picture: a resource path
    std::vector<PayloadPermitType> payloadPermitType;

    template <class V>
    void fields(V& v) {
        v("coachType", coachType);
        v("nameValue", nameValue);
        v("description", description);
        v("isInterior", isInterior);
        v("locked", locked);
        v("percentage", percentage);
        v("sideProfile", sideProfile);
        v("payloadPermitType", payloadPermitType);
    }
};
