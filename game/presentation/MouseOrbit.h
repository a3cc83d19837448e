#pragma once
// Orbit round a target: the one touch turns the camera round it at a fixed distance, within pitch
// and yaw limits; the right sixth of the screen does not turn it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class MouseOrbit : public engine::Component {
    ENGINE_COMPONENT(MouseOrbit)
  public:
    engine::Ref<engine::Object> Target;
    float Distance = 10.0f;
    float xSpeed = 80.0f;
    float ySpeed = 40.0f;
    float yMinLimit = 0.0f, yMaxLimit = 80.0f;
    float xMinLimit = -30.0f, xMaxLimit = 30.0f;
    float x = 0.0f;  // yaw
    float y = 0.0f;  // pitch

    static float ClampAngle(float angle, float min, float max);
    // One frame: the touch's turn (ignored at x >= width / 1.2), the clamp, the place.
    void orbit(float dx, float dy, float pointerX, float screenWidth);
    void start() override;
    void lateUpdate() override;

    template <class V>
    void fields(V& v) {
        v("Target", Target);
        v("Distance", Distance);
        v("xSpeed", xSpeed);
        v("ySpeed", ySpeed);
        v("yMinLimit", yMinLimit);
        v("yMaxLimit", yMaxLimit);
        v("xMinLimit", xMinLimit);
        v("xMaxLimit", xMaxLimit);
    }
};
