#pragma once
// Mouse look and zoom for a camera rig a scene may carry: the right button held turns the rig, the
// wheel moves the main camera nearer or farther along the rig's z.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class CameraRotation : public engine::Component {
    ENGINE_COMPONENT(CameraRotation)
  public:
    glm::vec3 angles{0.0f};
    glm::vec3 cameraPosition{0.0f, 0.0f, -6.0f};
    float cameraZoon = 10.0f;
    float speed = 100.0f;
    bool zoom = true;

    // One frame: mouse movement (pixels), wheel notches, the right button held, the frame time.
    void step(glm::vec2 mouseDelta, float wheel, bool rightHeld, float dt);
    void start() override;
    void lateUpdate() override;

    template <class V>
    void fields(V& v) {
        v("cameraPosition", cameraPosition);
        v("cameraZoon", cameraZoon);
        v("speed", speed);
        v("zoom", zoom);
    }
};
