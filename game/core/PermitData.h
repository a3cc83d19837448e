#pragma once
// Lets an object point at a permit.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Permit.h"

class PermitData : public engine::Component {
    ENGINE_COMPONENT(PermitData)

    engine::Ref<Permit> permit;

    template <class V>
    void fields(V& v) {
        v("permit", permit);
    }
};
