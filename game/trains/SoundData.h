#pragma once
// The per-vehicle sound holder on every vehicle of a built train.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/trains/CompartmentSoundManager.h"
#include "game/trains/TrainSoundManager.h"

class SoundData : public engine::Component {
    ENGINE_COMPONENT(SoundData)
  public:
    engine::Ref<TrainSoundManager> TrainSound;
    engine::Ref<CompartmentSoundManager> CompartmentSound;

    template <class V>
    void fields(V& v) {
        v("TrainSound", TrainSound);
        v("CompartmentSound", CompartmentSound);
    }
};
