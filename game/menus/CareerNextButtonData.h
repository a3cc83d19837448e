#pragma once
// The Begin button group of the confirmation pages.
#include "engine/ui/Button.h"

struct CareerNextButtonData {
    engine::Ref<engine::Button> play;

    template <class V>
    void fields(V& v) {
        v("play", play);
    }
};
