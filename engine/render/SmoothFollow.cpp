/*
 * Moves or turns an object after its target once per frame, closing a fraction (damping × dt, at
 * most 1) of the remaining gap each time. A missing target leaves the object untouched.
 */
#include "engine/render/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Moves angle `a` towards `b` (degrees) along the shorter way by the fraction t (clamped to 0..1).
float lerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference is -340, which becomes +20, so the turn passes through 360
    // instead of going all the way back.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void SmoothFollow::follow(float dt) {
    Object* t = target.get();
    if (!t) return;
    Transform& me = transform();
    glm::vec3 targetPos = t->transform.position();
    float wantedAngle = t->transform.eulerAngles().y + yawOffset;
    float wantedHeight = targetPos.y + height;
    float angle = lerpAngle(me.eulerAngles().y, wantedAngle, rotationDamping * dt);
    float h = me.position().y + (wantedHeight - me.position().y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    glm::quat heading = glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0));
    // The heading holds yaw only, so distance is measured level with the ground; the damped height
    // then replaces y.
    glm::vec3 pos = targetPos - heading * glm::vec3(0, 0, 1) * distance;
    pos.y = h;
    me.setPosition(pos);
    // At the target's own position there is no direction to look in.
    if (glm::length(targetPos - pos) > 1e-5f) me.lookAt(targetPos);
}

void SmoothFollow::lateUpdate() {
    follow(Time::deltaTime());
}

void SmoothLookAt::look(float dt) {
    Object* t = target.get();
    if (!t) return;
    Transform& me = transform();
    glm::vec3 to = t->transform.position() - me.position();
    if (glm::length(to) < 1e-5f) return;
    glm::quat wanted = lookRotation(glm::normalize(to));
    // With damping 6 and dt 0.05 this turns 0.3 of the remaining way.
    me.setRotation(smooth ? glm::slerp(me.rotation(), wanted, std::clamp(dt * damping, 0.0f, 1.0f)) : wanted);
}

void SmoothLookAt::lateUpdate() {
    look(Time::deltaTime());
}

}  // namespace engine
