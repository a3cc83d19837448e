#pragma once
// A summary card of the confirmation pages: a picture and a value.
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct TopPanelCard {
    engine::Ref<engine::Object> root;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> value;

    template <class V>
    void fields(V& v) {
        v("root", root);
        v("icon", icon);
        v("value", value);
    }
};
