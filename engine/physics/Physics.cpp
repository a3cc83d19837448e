/*
 * Answers ray and point queries by testing colliders one by one, with no spatial index, so the
 * cost grows with the number of colliders in the world. Each query gathers a fresh list through
 * liveColliders, then applies its own trigger rule and shape or bounds test. The overloads without
 * a world use the current one.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
std::vector<Collider*> liveColliders(World& world, std::uint32_t layerMask = Physics::allLayers) {
    std::vector<Collider*> out;
    for (Object* root : world.rootObjects())
        for (Collider* c : root->getComponentsInChildren<Collider>())
            if (c->enabled() && !c->isDestroyed() && c->layer >= 0 && c->layer < 32 &&
                ((layerMask >> c->layer) & 1u))
                out.push_back(c);
    return out;
}
}  // namespace

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers,
                      std::uint32_t layerMask) {
    return raycast(World::current(), ray, hit, maxDistance, hitTriggers, layerMask);
}

bool Physics::raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance, bool hitTriggers,
                      std::uint32_t layerMask) {
    bool found = false;
    for (Collider* c : liveColliders(world, layerMask)) {
        if (c->isTrigger && !hitTriggers) continue;
        RaycastHit h;
        // Until something is found, the caller's old hit.distance is not consulted. Equal
        // distances keep the earlier collider, and hit stays untouched on a miss.
        if (c->raycast(ray, maxDistance, h) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, bool hitTriggers,
                                            std::uint32_t layerMask) {
    return raycastAll(World::current(), ray, maxDistance, hitTriggers, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(World& world, const Ray& ray, float maxDistance, bool hitTriggers,
                                            std::uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : liveColliders(world, layerMask)) {
        if (c->isTrigger && !hitTriggers) continue;
        RaycastHit h;
        if (c->raycast(ray, maxDistance, h)) hits.push_back(h);
    }
    // The stable sort leaves hits at equal distance in the order the colliders were gathered.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Tests the axis-aligned bounds, not the shape: a sphere of radius 1 at the origin is returned for
// (0.9, 0.9, 0.9). Triggers count too.
std::vector<Collider*> Physics::overlapPoint(World& world, const glm::vec3& point) {
    std::vector<Collider*> out;
    for (Collider* c : liveColliders(world))
        if (c->bounds().contains(point)) out.push_back(c);
    return out;
}

}  // namespace engine
