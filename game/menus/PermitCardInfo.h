#pragma once
// A requirement row of the permit card (driver level, gems): its value and its met or not-met tick.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PermitCardInfo : public engine::Component {
    ENGINE_COMPONENT(PermitCardInfo)

    engine::Ref<engine::Text> value;
    engine::Ref<engine::Image> tick;

    template <class V>
    void fields(V& v) {
        v("value", value);
        v("tick", tick);
    }
};
