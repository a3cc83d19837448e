#pragma once
// A permit for a locomotive or wagon kind: its kind, the payloads a wagon can carry, its weight
// and engine type.
#include <vector>

#include "game/core/Permit.h"
#include "game/core/PermitTypes.h"

class LocoPermit : public Permit {
    ENGINE_COMPONENT(LocoPermit)

    LocoPermitType type = LocoPermitType::Electric;
    std::vector<PayloadPermitType> payloadType;  // the payloads a wagon can carry
    int weight = 0;                              // shown on the selection cards
    Engine_type enginetype = Engine_type::engine;

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
        v("payloadType", payloadType);
        v("weight", weight);
        v("enginetype", enginetype);
    }
};
