#pragma once
// A permit for a kind of payload.
#include "game/core/Permit.h"
#include "game/core/PermitTypes.h"

class PayloadPermit : public Permit {
    ENGINE_COMPONENT(PayloadPermit)

    PayloadPermitType type = PayloadPermitType::Passenger;

    template <class V>
    void fields(V& v) {
        Permit::fields(v);
        v("type", type);
    }
};
