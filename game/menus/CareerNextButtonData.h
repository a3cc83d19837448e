#pragma once
// The Begin button group of the confirmation pages: the button and the caption that tells what it
// will do.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

struct CareerNextButtonData {
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Text> status;

    template <class V>
    void fields(V& v) {
        v("play", play);
        v("status", status);
    }
};
