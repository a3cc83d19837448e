#pragma once
// Colliders: the shapes that ray casts and zone tests see.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Object* object() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Collider : public Component {
  public:
    bool isTrigger = false;
    int layer = 0;  // 0 to 31, chosen by the ray casts' layer masks

    // The world-space axis-aligned box around the collider.
    virtual Bounds bounds() const = 0;
    // The first hit of the ray within maxDistance, in world units.
    virtual bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
    // The rigid body on this object or the nearest parent.
    Rigidbody* attachedRigidbody() const;

    template <class V>
    void fields(V& v) {
        v("isTrigger", isTrigger);
        v("layer", layer);
    }
};

// A box around `center` of `size`, in the object's local space (scaled and rotated with it).
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    Bounds bounds() const override;
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

    template <class V>
    void fields(V& v) {
        Collider::fields(v);
        v("center", center);
        v("size", size);
    }
};

// A sphere in local space; its world radius uses the largest scale axis.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
  public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    glm::vec3 worldCenter() const;
    float worldRadius() const;
    Bounds bounds() const override;
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

    template <class V>
    void fields(V& v) {
        Collider::fields(v);
        v("center", center);
        v("radius", radius);
    }
};

}  // namespace engine
