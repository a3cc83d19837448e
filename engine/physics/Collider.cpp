/*
 * Computes world-space bounds and ray hits for box and sphere colliders. The box moves the ray
 * into its local space and reuses the axis-aligned test there, while the sphere is solved directly
 * in world space from a scaled centre and radius. Both write the hit only when they return true.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// This and the two lookups below give null when nothing was hit.
Object* RaycastHit::object() const {
    return collider ? &collider->object() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
    return hasObject() ? object().getComponentInParent<Rigidbody>() : nullptr;
}

// For a rotated box the result is larger than the box: a unit cube turned 45 degrees about one
// axis gets bounds about 1.414 wide on the other two.
Bounds BoxCollider::bounds() const {
    return Bounds(center, size).transformed(transform().localToWorld());
}

bool BoxCollider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const glm::mat4 toWorld = transform().localToWorld();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // The w of 0 keeps translation out of the direction, whereas the origin above uses 1. With x
    // scaled by 2, origin -5 and direction 1 become -2.5 and 0.5; the unit box's face at -0.5
    // gives t = 4, which is world x = -1.
    glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    if (glm::length(d) < 1e-12f) return false;
    Ray local;
    local.origin = o;
    local.direction = d;  // not normalised: t stays a parameter of the world ray
    float t = 0.0f;
    Bounds box(center, glm::abs(size));
    if (!box.intersectRay(local, t)) return false;
    glm::vec3 worldPoint = ray.origin + ray.direction * t;
    float distance = glm::length(worldPoint - ray.origin);
    if (distance > maxDistance) return false;

    // The face hit: the axis where the local point lies on the box surface.
    glm::vec3 p = o + d * t - center;
    glm::vec3 e = box.extents;
    int axis = 0;
    float best = -1.0f;
    for (int i = 0; i < 3; ++i) {
        // A flat axis counts as fully on the surface, so a box with no depth reports its flat
        // side.
        float closeness = e[i] > 0 ? std::abs(p[i]) / e[i] : 1.0f;
        if (closeness > best) {
            best = closeness;
            axis = i;
        }
    }
    glm::vec3 localNormal{0.0f};
    localNormal[axis] = p[axis] >= 0 ? 1.0f : -1.0f;
    // The inverse transpose keeps the normal perpendicular to the face under uneven scaling.
    glm::vec3 n = glm::vec3(glm::transpose(toLocal) * glm::vec4(localNormal, 0.0f));

    hit.collider = const_cast<BoxCollider*>(this);
    hit.point = worldPoint;
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : localNormal;
    hit.distance = distance;
    return true;
}

glm::vec3 SphereCollider::worldCenter() const {
    return transform().transformPoint(center);
}

float SphereCollider::worldRadius() const {
    glm::mat4 m = transform().localToWorld();
    // The matrix columns' lengths are the axis scales: radius 0.5 under scale (1, 3, 2) gives 1.5.
    float s =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return radius * s;
}

Bounds SphereCollider::bounds() const {
    return Bounds(worldCenter(), glm::vec3(2.0f * worldRadius()));
}

bool SphereCollider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    glm::vec3 c = worldCenter();
    float r = worldRadius();
    glm::vec3 oc = ray.origin - c;
    // Solves the quadratic for a direction of length 1. From 5 units away, aimed at the centre of
    // a sphere of radius 1: b = -5, cc = 24, disc = 1, so t = 4.
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float s = std::sqrt(disc);
    float t = -b - s;
    // A near root behind the origin leaves the far one; if that is negative too, the whole sphere
    // lies behind.
    if (t < 0) t = -b + s;
    if (t < 0) return false;
    if (cc <= 0) t = 0;  // starts inside
    if (t > maxDistance) return false;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.point = ray.getPoint(t);
    glm::vec3 n = hit.point - c;
    // The offset is zero when the ray starts at the centre, so the normal faces back along the
    // ray.
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -ray.direction;
    hit.distance = t;
    return true;
}

}  // namespace engine
