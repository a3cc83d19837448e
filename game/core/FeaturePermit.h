#pragma once
// A permit for a driving feature (advanced braking and the like).
#include "game/core/Permit.h"
#include "game/core/PermitTypes.h"

class FeaturePermit : public Permit {
    ENGINE_COMPONENT(FeaturePermit)

    FeaturePermitType type = FeaturePermitType::AdvancedBraking;

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
    }
};
