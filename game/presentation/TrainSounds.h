#pragma once
// The sound holders of a train's vehicles: the train sound on a locomotive, the coach sound on a
// coach (and on a second locomotive). The sound code gives the managers their behaviour.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// A locomotive's sound manager.
class TrainSoundManager : public engine::Component {
    ENGINE_COMPONENT(TrainSoundManager)
  public:
    float speed = 0.0f;
    float braking = 0.0f;
    std::vector<engine::Ref<engine::Object>> compartments;  // the train's coach objects

    template <class V>
    void fields(V& v) {
        v("speed", speed);
        v("braking", braking);
        v("compartments", compartments);
    }
};

// One coach's sound component.
class CompartmentSoundManager : public engine::Component {
    ENGINE_COMPONENT(CompartmentSoundManager)
  public:
    template <class V>
    void fields(V&) {}
};

// The per-vehicle sound holder on every vehicle of a built train.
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
