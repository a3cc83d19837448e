#pragma once
// A camera behaviour: keeps its object `distance` behind and `height` above a target, turning and
// rising after it with damping, and looking at it. Runs after every update of the frame.
// `yawOffset` (degrees) turns the side it keeps to: 180 keeps it in front of the target.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class SmoothFollow : public Component {
    ENGINE_COMPONENT(SmoothFollow)
  public:
    Ref<Object> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float yawOffset = 0.0f;

    // One step of `dt` seconds (lateUpdate takes the frame time).
    void follow(float dt);
    void lateUpdate() override;

    template <class V>
    void fields(V& v) {
        v("target", target);
        v("distance", distance);
        v("height", height);
        v("heightDamping", heightDamping);
        v("rotationDamping", rotationDamping);
        v("yawOffset", yawOffset);
    }
};

// A camera behaviour: turns its object towards a target, smoothly when `smooth` is set.
class SmoothLookAt : public Component {
    ENGINE_COMPONENT(SmoothLookAt)
  public:
    Ref<Object> target;
    float damping = 6.0f;
    bool smooth = true;

    void look(float dt);
    void lateUpdate() override;

    template <class V>
    void fields(V& v) {
        v("target", target);
        v("damping", damping);
        v("smooth", smooth);
    }
};

// A camera's depth-of-field effect, as state: the back end may blur by it; the game switches it.
class DepthOfField : public Component {
    ENGINE_COMPONENT(DepthOfField)
  public:
    float focalDistance = 10.0f;
    float aperture = 0.5f;

    template <class V>
    void fields(V& v) {
        v("focalDistance", focalDistance);
        v("aperture", aperture);
    }
};

}  // namespace engine
