#pragma once
// One coach's sound component; `SoundFactor` scales the coach's sounds (a view from inside the
// train hears the first coach muffled).
#include "engine/core/Component.h"

class CompartmentSoundManager : public engine::Component {
    ENGINE_COMPONENT(CompartmentSoundManager)
  public:
    float SoundFactor = 1.0f;

    template <class V>
    void fields(V& v) {
        v("SoundFactor", SoundFactor);
    }
};
