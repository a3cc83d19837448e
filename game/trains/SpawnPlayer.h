#pragma once
// A component of the hand-laid test scene (TrainSpawnning) that carries no data and does nothing.
#include "engine/core/Component.h"

class SpawnPlayer : public engine::Component {
    ENGINE_COMPONENT(SpawnPlayer)
  public:
    template <class V>
    void fields(V&) {}
};
