#pragma once
// Two-finger zoom of the main camera's field of view, held between 30 and 60 degrees. On the
// desktop the wheel is the pinch: one notch is 10 pixels of finger movement.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class PinchZoom : public engine::Component {
    ENGINE_COMPONENT(PinchZoom)
  public:
    static constexpr float kPixelsPerNotch = 10.0f;
    engine::Ref<engine::Camera> mainCamera;
    float perspectiveZoomSpeed = 0.3f;

    // Two touches at their positions with their movements this frame.
    void pinchZoom(glm::vec2 p0, glm::vec2 d0, glm::vec2 p1, glm::vec2 d1);
    // Wheel notches as a pinch (away from the user zooms in).
    void wheel(float notches);

    template <class V>
    void fields(V& v) {
        v("perspectiveZoomSpeed", perspectiveZoomSpeed);
    }
};
