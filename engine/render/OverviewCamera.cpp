/*
 * Places a camera on a sphere around a target. frame sets the target and distance from bounds,
 * orbit and zoom change the angles and the distance, and rotation and position work out the pose
 * from these at each call.
 */
#include "engine/render/OverviewCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {

void OverviewCamera::frame(const Bounds& bounds, float aspect) {
    target = bounds.center;
    float radius = std::max(glm::length(bounds.extents), 1.0f);
    float vHalf = glm::radians(fieldOfView) * 0.5f;
    float hHalf = std::atan(std::tan(vHalf) * std::max(aspect, 0.1f));
    // The narrower half angle decides: at 50 degrees and aspect 0.5 it is the horizontal one,
    // about 13 degrees, and the distance becomes about 4.6 times the radius.
    float half = std::min(vHalf, hHalf);
    distance = radius / std::sin(half) * 1.05f;
}

void OverviewCamera::orbit(float dx, float dy) {
    yaw += dx * 0.3f;
    pitch = std::clamp(pitch + dy * 0.3f, -89.0f, 89.0f);
}

void OverviewCamera::zoom(float steps) {
    distance = std::max(0.5f, distance * std::pow(0.9f, steps));
}

glm::quat OverviewCamera::rotation() const {
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

glm::vec3 OverviewCamera::position() const {
    return target - rotation() * glm::vec3(0, 0, 1) * distance;
}

float OverviewCamera::nearClip() const {
    return std::max(0.1f, distance * 0.01f);
}
float OverviewCamera::farClip() const {
    return distance * 4.0f + 1000.0f;
}

}  // namespace engine
