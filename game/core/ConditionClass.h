#pragma once
// The catalogue record of a weather or time-of-day condition.
#include <string>

#include "engine/core/Component.h"
#include "game/core/PermitTypes.h"

class ConditionClass : public engine::Component {
    ENGINE_COMPONENT(ConditionClass)

    ConditionType conditionsType = ConditionType::None;
    DrivingPermitType conditions = DrivingPermitType::Clear;
    std::string description;
    int conditionId = 0;  // stored as the scenario's weather by career scenarios
    bool isavailable = false;
    float _startingRange = 0.0f;  // first hour of a time condition's window
    float _endRange = 0.0f;       // last hour of that window

    template <class V>
    void fields(V& v) {
        v("conditionsType", conditionsType);
        v("conditions", conditions);
        v("description", description);
        v("conditionId", conditionId);
        v("isavailable", isavailable);
        v("_startingRange", _startingRange);
        v("_endRange", _endRange);
    }
};
