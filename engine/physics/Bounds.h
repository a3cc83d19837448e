#pragma once
// An axis-aligned box in world space (renderer and collider bounds, zone tests).
#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

#include "engine/physics/Ray.h"

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    // Inclusive of the faces.
    bool contains(const glm::vec3& p) const {
        glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool intersects(const Bounds& o) const {
        glm::vec3 d = glm::abs(o.center - center);
        glm::vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    void encapsulate(const glm::vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void encapsulate(const Bounds& b) {
        *this = fromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }

    // The distance along the ray to the first point inside the box (0 when the origin is inside);
    // false when the ray misses.
    bool intersectRay(const Ray& ray, float& distance) const {
        float tMin = 0.0f;
        float tMax = std::numeric_limits<float>::infinity();
        glm::vec3 lo = min(), hi = max();
        for (int i = 0; i < 3; ++i) {
            if (std::abs(ray.direction[i]) < 1e-12f) {
                if (ray.origin[i] < lo[i] || ray.origin[i] > hi[i]) return false;
                continue;
            }
            float inv = 1.0f / ray.direction[i];
            float t0 = (lo[i] - ray.origin[i]) * inv;
            float t1 = (hi[i] - ray.origin[i]) * inv;
            if (t0 > t1) std::swap(t0, t1);
            tMin = std::max(tMin, t0);
            tMax = std::min(tMax, t1);
            if (tMin > tMax) return false;
        }
        distance = tMin;
        return true;
    }

    // The bounds of this box after a transform (the box around its eight transformed corners).
    Bounds transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        glm::vec3 e{0.0f};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
};

}  // namespace engine
