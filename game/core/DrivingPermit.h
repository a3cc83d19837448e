#pragma once
// A permit for a driving condition (weather, time of day, a stop limit): its kind, the condition
// it stands for and its range.
#include "game/core/Permit.h"
#include "game/core/PermitTypes.h"

class DrivingPermit : public Permit {
    ENGINE_COMPONENT(DrivingPermit)

    DrivingPermitType type = DrivingPermitType::Clear;
    ConditionType condition = ConditionType::None;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;  // e.g. the stop limit of a StopLimit permit

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
        v("condition", condition);
        v("rangeMin", rangeMin);
        v("rangeMax", rangeMax);
    }
};
