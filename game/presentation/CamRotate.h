#pragma once
// Look-around of a camera hung in a rig: the one touch (a left drag in the driving area on the
// desktop) turns it within yaw and pitch limits.
#include "engine/core/Component.h"

class CamRotate : public engine::Component {
    ENGINE_COMPONENT(CamRotate)
  public:
    // The step a touch's movement is scaled by (the engine's fixed physics step, not the frame time).
    static constexpr float kFixedStep = 0.02f;

    float xSpeed = 40.0f;
    float ySpeed = 20.0f;
    float yMinLimit = -90.0f, yMaxLimit = 45.0f;
    float xMinLimit = -89.0f, xMaxLimit = 90.0f;
    float x = 0.0f;  // yaw
    float y = 0.0f;  // pitch

    // Wraps once by 360 below -360 or above 360, then clamps.
    static float ClampAngle(float angle, float min, float max);
    // One frame's turn by a touch movement (pixels), then the clamp and the rotation.
    void turn(float dx, float dy);
    void update() override;

    template <class V>
    void fields(V& v) {
        v("xSpeed", xSpeed);
        v("ySpeed", ySpeed);
        v("yMinLimit", yMinLimit);
        v("yMaxLimit", yMaxLimit);
        v("xMinLimit", xMinLimit);
        v("xMaxLimit", xMaxLimit);
        v("x", x);
        v("y", y);
    }
};
