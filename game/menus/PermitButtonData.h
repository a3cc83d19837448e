#pragma once
// One permit button of the permit shop: a grid button, or a prerequisite button of the permit card.
// It has no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Permit.h"

class PermitButtonData : public engine::Component {
    ENGINE_COMPONENT(PermitButtonData)

    engine::Ref<Permit> permit;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> value;
    engine::Ref<engine::Image> status;

    template <class V>
    void fields(V& v) {
        v("permit", permit);
        v("button", button);
        v("icon", icon);
        v("name", name);
        v("value", value);
        v("status", status);
    }
};
