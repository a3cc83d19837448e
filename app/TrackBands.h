#pragma once
// The driving scene's tracks drawn until the route's scenery draws them: once the route network is
// in the scene, every spline of it that has nothing drawn gets a band of ballast along it (an
// engine::SplineRibbon), and the object "TrackBands" goes away.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace app {

class TrackBands : public engine::Component {
    ENGINE_COMPONENT(TrackBands)
  public:
    static constexpr const char* kObjectName = "TrackBands";
    static constexpr float kStep = 10.0f;  // track units between the band's samples

    void update() override;

    // Makes the object in the world's current scene.
    static TrackBands* watch(engine::World& world);
    // Gives every spline under `root` that has no renderer a band.
    static void lay(engine::Object& root);

    template <class V>
    void fields(V&) {}
};

}  // namespace app
