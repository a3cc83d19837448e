#pragma once
// The driving scene's light until the game's time of day and weather light it: the object
// "DriveSun" holds a directional light, and goes away as soon as the scene has a directional light
// of its own.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace app {

class DriveSun : public engine::Component {
    ENGINE_COMPONENT(DriveSun)
  public:
    static constexpr const char* kObjectName = "DriveSun";

    void awake() override;
    void update() override;

    // Makes the object in the world's current scene.
    static DriveSun* watch(engine::World& world);

    template <class V>
    void fields(V&) {}
};

}  // namespace app
