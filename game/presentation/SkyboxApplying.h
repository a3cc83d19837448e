#pragma once
// Keeps its object above the main camera at a fixed height (x and z of the camera, y 95), for sky
// pieces that travel with the view. It takes the scene's main camera once there is one and follows
// it from the next frame on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SkyboxApplying : public engine::Component {
    ENGINE_COMPONENT(SkyboxApplying)
  public:
    static constexpr float kHeight = 95.0f;

    engine::Ref<engine::Object> cameraObject;

    void update() override;

    template <class V>
    void fields(V& v) {
        v("cameraObject", cameraObject);
    }
};
