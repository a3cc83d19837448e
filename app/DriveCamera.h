#pragma once
// The driving scene's view until the game makes cameras of its own: the object "DriveCamera"
// waits for the player's train and, when the scene then has no main camera, becomes a chase
// camera on it (an engine::Camera with an engine::SmoothFollow on the locomotive point, the spline
// point that carries the front of the locomotive's body). As soon as the scene has a main camera of
// its own, the stand-in removes itself, so a camera the game makes takes over without knowing of it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
class Camera;
}

namespace app {

class DriveCamera : public engine::Component {
    ENGINE_COMPONENT(DriveCamera)
  public:
    static constexpr const char* kObjectName = "DriveCamera";
    // In track units from the locomotive point (the locomotive's front end, at rail level): a
    // locomotive is about 20 long and 4 high and a coach 25 long, so the camera looks over the
    // first coach and the locomotive at the track ahead.
    static constexpr float kDistance = 36.0f;
    static constexpr float kHeight = 11.0f;
    static constexpr float kFarClip = 1500.0f;

    void update() override;

    // Makes the stand-in's object in the world's current scene.
    static DriveCamera* watch(engine::World& world);
    // The player's locomotive point, "player" (under "trainPlayer", which itself stays put), once
    // the train is built. It runs along the track facing the track's increasing distance, , so the
    // chase turns round when the train runs backward.
    static engine::Object* followed();

    template <class V>
    void fields(V&) {}

  private:
    // The follow's yaw offset: 180 when the train runs backward (towards the track's decreasing
    // distance), else 0.
    static float chaseYaw(const engine::Object& target);
    // A main camera of the scene that is not this one.
    engine::Camera* sceneCamera() const;
    void becomeCamera(engine::Object& target);
};

}  // namespace app
