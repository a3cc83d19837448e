/*
 * Gives a payload object its kind and weight, which fields() hands to a visitor by name; the
 * defaults are a passenger payload of zero weight.
 */
#pragma once
// The catalogue record of a payload.
#include "engine/core/Component.h"
#include "game/core/PermitTypes.h"

class PayLoadClass : public engine::Component {
    ENGINE_COMPONENT(PayLoadClass)

    PayloadPermitType payloadpermitId = PayloadPermitType::Passenger;
    float payloadWeight = 0.0f;

    template <class V>
    void fields(V& v) {
        v("payloadpermitId", payloadpermitId);
        v("payloadWeight", payloadWeight);
    }
};
