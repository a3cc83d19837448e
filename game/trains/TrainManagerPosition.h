#pragma once
// The track positions at which a train's spline points were laid when it was built.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class TrainManagerPosition : public engine::Component {
    ENGINE_COMPONENT(TrainManagerPosition)
  public:
    // Entry 0: the locomotive point; entry k + 1: the coach point behind vehicle k.
    std::vector<float> position;
    engine::Ref<engine::Object> couplingPoint;
    engine::Ref<engine::Object> EngineReferenceOne;

    template <class V>
    void fields(V& v) {
        v("position", position);
        v("couplingPoint", couplingPoint);
        v("EngineReferenceOne", EngineReferenceOne);
    }
};
