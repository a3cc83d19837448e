#pragma once
// Queries against the colliders of the current world's loaded scenes.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class World;

class Physics {
  public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr std::uint32_t allLayers = 0xFFFFFFFFu;

    // The nearest hit among active, enabled colliders on the mask's layers (triggers included
    // unless told otherwise).
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = infinity,
                        bool hitTriggers = true, std::uint32_t layerMask = allLayers);
    static bool raycast(World& world, const Ray& ray, RaycastHit& hit, float maxDistance = infinity,
                        bool hitTriggers = true, std::uint32_t layerMask = allLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = infinity,
                                              bool hitTriggers = true, std::uint32_t layerMask = allLayers);
    static std::vector<RaycastHit> raycastAll(World& world, const Ray& ray, float maxDistance = infinity,
                                              bool hitTriggers = true, std::uint32_t layerMask = allLayers);
    // Active, enabled colliders whose bounds contain the point.
    static std::vector<Collider*> overlapPoint(World& world, const glm::vec3& point);
};

}  // namespace engine
