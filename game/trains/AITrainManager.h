#pragma once
// The driver of a computer-driven train, as far as the vehicle bodies read it: whether the train
// runs with sound and full detail (near the main camera) or reduced (far away). The driver's
// speed states, stops and departures are built on this class.
#include "engine/core/Component.h"

class AITrainManager : public engine::Component {
    ENGINE_COMPONENT(AITrainManager)
  public:
    // Switched by the track registry's proximity check; the bodies of a train whose driver runs
    // without sound are parked out of sight.
    bool soundActive = true;

    template <class V>
    void fields(V& v) {
        v("soundActive", soundActive);
    }
};
