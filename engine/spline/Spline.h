#pragma once
// A curve through control points in world space, parameterised by arc length.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A centripetal Catmull-Rom curve through every control point. Distances run from 0 at the
// first point to length() at the last. The arc-length table is rebuilt lazily whenever the
// points change: through the setters, through field visiting (loading), or, when the points are
// taken from the object's children, when one of those children moves.
class Spline : public Component {
    ENGINE_COMPONENT(Spline)
  public:
    Spline() = default;
    explicit Spline(std::vector<glm::vec3> points) : points_(std::move(points)) {}

    // --- control points
    void setPoints(std::vector<glm::vec3> points);
    void setPoint(int index, const glm::vec3& point);
    void addPoint(const glm::vec3& point);
    const std::vector<glm::vec3>& points() const;
    int pointCount() const { return static_cast<int>(points().size()); }
    // When set, the control points are the world positions of the object's active direct
    // children, in child order, read again on every query.
    void setPointsFromChildren(bool on);
    bool pointsFromChildren() const { return fromChildren_; }

    // --- queries by distance along the curve (clamped to [0, length])
    float length() const;
    glm::vec3 pointAt(float distance) const;
    // Unit direction of increasing distance; (0, 0, 1) on a curve without extent.
    glm::vec3 tangentAt(float distance) const;
    // The distance of the curve point nearest to a world point.
    float nearestDistance(const glm::vec3& point) const;
    // The distance along the curve of control point `index`.
    float distanceOfPoint(int index) const;

    // Changes whenever the curve is rebuilt.
    std::uint64_t version() const;

    template <class V>
    void fields(V& v) {
        v("points", points_);
        v("pointsFromChildren", fromChildren_);
        dirty_ = true;  // a visitor may have written the points
    }

  private:
    struct Sample {
        float distance;
        float u;  // segment index + parameter within the segment
    };
    void sync() const;
    void rebuild() const;
    glm::vec3 evaluate(float u) const;
    // The curve point at u less `origin`, worked out from the control points less `origin`.
    glm::vec3 evaluate(float u, const glm::vec3& origin) const;
    float uAt(float distance) const;

    std::vector<glm::vec3> points_;
    bool fromChildren_ = false;
    mutable bool dirty_ = true;
    mutable std::vector<Sample> table_;
    mutable float length_ = 0.0f;
    mutable std::uint64_t version_ = 0;
};

}  // namespace engine
