/*
 * Turns local position, rotation and scale into world values through the parent chain, and
 * converts between quaternions, directions and Euler angles. Setters write local values only; the
 * next read goes through cached(), which refreshes the ancestors first and then recomputes this
 * transform if its recorded inputs no longer match. Version numbers carry a change downwards, so a
 * parent need not notify its children.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace engine {

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

namespace {
// Shared by all transforms, so two computed states never carry the same number, even across
// different parents.
std::uint64_t g_lastVersion = 0;

template <class T>
bool sameBits(const T& a, const T& b) {
    // Comparing bits makes a NaN equal to itself, so it does not force a recompute on each read;
    // 0.0 against -0.0 merely costs one extra recompute.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const Transform::Cache& Transform::cached() const {
    const Transform* p = parent();
    const Cache* above = p ? &p->cached() : nullptr;
    Cache& c = cache_;
    // Example: the child was built against parent version 7; the parent moves and gets 12, so 12
    // != 7 rebuilds the child. The pointer test is needed as well, because after a move to the
    // root there is no parent version to compare.
    if (c.version != 0 && c.parent == p && (!above || above->version == c.parentVersion) &&
        sameBits(c.position, localPosition) && sameBits(c.rotation, localRotation) &&
        sameBits(c.scale, localScale))
        return c;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = p;
    c.parentVersion = above ? above->version : 0;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                  glm::scale(glm::mat4(1.0f), localScale);
    c.localToWorld = above ? above->localToWorld * m : m;
    c.worldToLocal = glm::inverse(c.localToWorld);
    // Composed from quaternions instead of being read back from the matrix, so scale in the chain
    // cannot distort it.
    c.worldRotation = above ? above->worldRotation * localRotation : localRotation;
    c.version = ++g_lastVersion;
    return c;
}

glm::vec3 Transform::position() const {
    // Needs just the parent's matrix, so this transform's own cache is left alone.
    if (Transform* p = parent()) return p->transformPoint(localPosition);
    return localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    if (Transform* p = parent())
        localPosition = p->inverseTransformPoint(world);
    else
        localPosition = world;
}

glm::quat Transform::rotation() const {
    if (parent()) return cached().worldRotation;
    return localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    if (Transform* p = parent())
        localRotation = glm::normalize(glm::inverse(p->rotation()) * world);
    else
        localRotation = glm::normalize(world);
}

glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(eulerToQuat(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = eulerToQuat(degrees);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& upDir) {
    glm::vec3 dir = worldTarget - position();
    // A target closer than 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, upDir));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // forward is parallel to up: pick any perpendicular axis
        x = glm::cross(glm::abs(z.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), z);
    }
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat eulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. quatToEuler relies on this order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 quatToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis, so the whole turn goes
        // into y: (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which this brings back to 0.
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

}  // namespace engine
