#pragma once
// A developer's orbiting view: frames given bounds, turns with a drag and zooms with the wheel.
#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

namespace engine {

class OverviewCamera {
  public:
    float fieldOfView = 50.0f;
    float yaw = 35.0f;    // degrees about +y, 0 looking along +z
    float pitch = 40.0f;  // degrees down from the horizon
    float distance = 50.0f;
    glm::vec3 target{0.0f};

    // Aims at the centre of the bounds from far enough for all of them to be in view.
    void frame(const Bounds& bounds, float aspect);
    // A drag in pixels turns the view; a wheel step (positive: in) zooms by 10 %.
    void orbit(float dxPixels, float dyPixels);
    void zoom(float wheelSteps);

    glm::vec3 position() const;
    glm::quat rotation() const;
    float nearClip() const;
    float farClip() const;
};

}  // namespace engine
