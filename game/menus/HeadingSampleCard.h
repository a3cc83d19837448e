#pragma once
// One heading option of the free-drive confirmation page.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

// A heading option: its tick box, the feature permit that unlocks it, and a button over the tick box
// that catches touches while the option is locked.
struct HeadingSampleCard {
    engine::Ref<engine::Object> root;
    engine::Ref<engine::Toggle> toggle;
    int permitid = 0;
    engine::Ref<engine::Button> button;

    template <class V>
    void fields(V& v) {
        v("root", root);
        v("toggle", toggle);
        v("permitid", permitid);
        v("button", button);
    }
};
