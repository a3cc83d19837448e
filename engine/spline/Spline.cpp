#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"

namespace engine {
namespace {

// Catmull-Rom between p1 and p2 with knot spacing |pi - pj|^0.5 (Barry and Goldman's form).
glm::vec3 centripetal(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                      float t) {
    auto knot = [](const glm::vec3& a, const glm::vec3& b) {
        float d = std::sqrt(glm::length(b - a));
        return d < 1e-4f ? 1e-4f : d;
    };
    float t0 = 0.0f;
    float t1 = t0 + knot(p0, p1);
    float t2 = t1 + knot(p1, p2);
    float t3 = t2 + knot(p2, p3);
    float s = t1 + (t2 - t1) * t;
    glm::vec3 a1 = (t1 - s) / (t1 - t0) * p0 + (s - t0) / (t1 - t0) * p1;
    glm::vec3 a2 = (t2 - s) / (t2 - t1) * p1 + (s - t1) / (t2 - t1) * p2;
    glm::vec3 a3 = (t3 - s) / (t3 - t2) * p2 + (s - t2) / (t3 - t2) * p3;
    glm::vec3 b1 = (t2 - s) / (t2 - t0) * a1 + (s - t0) / (t2 - t0) * a2;
    glm::vec3 b2 = (t3 - s) / (t3 - t1) * a2 + (s - t1) / (t3 - t1) * a3;
    return (t2 - s) / (t2 - t1) * b1 + (s - t1) / (t2 - t1) * b2;
}

}  // namespace

void Spline::setPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    dirty_ = true;
}

void Spline::setPoint(int index, const glm::vec3& point) {
    if (index < 0 || index >= static_cast<int>(points_.size())) return;
    points_[index] = point;
    dirty_ = true;
}

void Spline::addPoint(const glm::vec3& point) {
    points_.push_back(point);
    dirty_ = true;
}

void Spline::setPointsFromChildren(bool on) {
    fromChildren_ = on;
    dirty_ = true;
}

const std::vector<glm::vec3>& Spline::points() const {
    sync();
    return points_;
}

void Spline::sync() const {
    if (fromChildren_ && hasObject()) {
        // Compare in place; gather the points again only when a child moved, came or went.
        const Object& self = object();
        std::size_t n = 0;
        bool same = true;
        for (int i = 0; i < self.childCount(); ++i) {
            const Object* child = self.childAt(i);
            if (!child->activeSelf() || child->isDestroyed()) continue;
            if (n >= points_.size() || points_[n] != child->transform.position()) same = false;
            ++n;
        }
        if (!same || n != points_.size()) {
            std::vector<glm::vec3> current;
            current.reserve(n);
            for (int i = 0; i < self.childCount(); ++i) {
                const Object* child = self.childAt(i);
                if (child->activeSelf() && !child->isDestroyed())
                    current.push_back(child->transform.position());
            }
            const_cast<Spline*>(this)->points_ = std::move(current);
            dirty_ = true;
        }
    }
    if (dirty_) rebuild();
}

namespace {
// The segment a parameter falls in, clamped in floating point first: a parameter from points far
// out of range (or not a number) must not reach the integer conversion.
int segmentOf(float u, int n) {
    if (!(u > 0.0f)) return 0;
    const float last = static_cast<float>(n - 2);
    return u >= last ? n - 2 : static_cast<int>(std::floor(u));
}
}  // namespace

glm::vec3 Spline::evaluate(float u) const {
    return evaluate(u, glm::vec3(0.0f));
}

glm::vec3 Spline::evaluate(float u, const glm::vec3& origin) const {
    const int n = static_cast<int>(points_.size());
    if (n == 0) return glm::vec3(0.0f) - origin;
    if (n == 1) return points_[0] - origin;
    if (std::isnan(u)) u = 0.0f;
    int seg = segmentOf(u, n);
    float t = std::clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
    const glm::vec3 p1 = points_[seg] - origin;
    const glm::vec3 p2 = points_[seg + 1] - origin;
    // Phantom points beyond the ends continue the end segments straight on.
    glm::vec3 p0 = seg > 0 ? points_[seg - 1] - origin : 2.0f * p1 - p2;
    glm::vec3 p3 = seg + 2 < n ? points_[seg + 2] - origin : 2.0f * p2 - p1;
    if (glm::length(p2 - p1) < 1e-6f) return p1;
    return centripetal(p0, p1, p2, p3, t);
}

void Spline::rebuild() const {
    dirty_ = false;
    ++version_;
    table_.clear();
    length_ = 0.0f;
    const int n = static_cast<int>(points_.size());
    if (n == 0) return;
    table_.push_back({0.0f, 0.0f});
    double total = 0.0;
    for (int seg = 0; seg + 1 < n; ++seg) {
        float chord = glm::length(points_[seg + 1] - points_[seg]);
        // About one sample every two units, 16 to 1024 per segment (a non-finite chord takes 1024).
        const float wanted = std::ceil(chord / 2.0f);
        const int steps = wanted < 1024.0f ? std::max(16, static_cast<int>(wanted)) : 1024;
        glm::vec3 prev = points_[seg];
        for (int k = 1; k <= steps; ++k) {
            float u = static_cast<float>(seg) + static_cast<float>(k) / static_cast<float>(steps);
            glm::vec3 p = evaluate(u);
            total += glm::length(p - prev);
            prev = p;
            table_.push_back({static_cast<float>(total), u});
        }
    }
    length_ = static_cast<float>(total);
}

float Spline::length() const {
    sync();
    return length_;
}

float Spline::uAt(float distance) const {
    if (table_.size() < 2) return 0.0f;
    distance = std::clamp(distance, 0.0f, length_);
    auto it = std::lower_bound(table_.begin(), table_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == table_.begin()) return table_.front().u;
    if (it == table_.end()) return table_.back().u;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    float span = hi.distance - lo.distance;
    float f = span > 0.0f ? (distance - lo.distance) / span : 0.0f;
    return lo.u + (hi.u - lo.u) * f;
}

glm::vec3 Spline::pointAt(float distance) const {
    sync();
    return evaluate(uAt(distance));
}

namespace {
// Beyond this distance from the origin floats lie 1/128 apart or more.
constexpr float kFarFromOrigin = 65'536.0f;
}  // namespace

glm::vec3 Spline::tangentAt(float distance) const {
    sync();
    const int n = static_cast<int>(points_.size());
    if (n < 2 || length_ <= 0.0f) return glm::vec3(0, 0, 1);
    float u = uAt(distance);
    const float h = 1e-3f;
    float maxU = static_cast<float>(n - 1);
    // Far from the world's origin the step between the two points is about the spacing of floats
    // there, and the difference of absolute points is mostly rounding: out there both are worked
    // out relative to the segment's start. Nearer in, where the routes lie, the absolute points
    // are kept (what the tangents have always been).
    const glm::vec3& start = points_[segmentOf(u, n)];
    const glm::vec3 origin = glm::length(start) > kFarFromOrigin ? start : glm::vec3(0.0f);
    glm::vec3 d = evaluate(std::min(u + h, maxU), origin) - evaluate(std::max(u - h, 0.0f), origin);
    // A zero or non-finite difference (points beyond float range) falls back to the chord, then to
    // straight ahead, so the tangent is always a unit vector.
    auto usable = [](float l) { return l >= 1e-9f && std::isfinite(l); };
    float len = glm::length(d);
    if (!usable(len)) {
        int seg = segmentOf(u, n);
        d = points_[seg + 1] - points_[seg];
        len = glm::length(d);
        if (!usable(len)) return glm::vec3(0, 0, 1);
    }
    return d / len;
}

float Spline::nearestDistance(const glm::vec3& point) const {
    sync();
    if (table_.size() < 2) return 0.0f;
    // Nearest sample, then refine on the two sample intervals beside it.
    std::size_t best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < table_.size(); ++i) {
        float d = glm::length(evaluate(table_[i].u) - point);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    float lo = table_[best > 0 ? best - 1 : 0].distance;
    float hi = table_[std::min(best + 1, table_.size() - 1)].distance;
    for (int iter = 0; iter < 40; ++iter) {
        float m1 = lo + (hi - lo) / 3.0f;
        float m2 = hi - (hi - lo) / 3.0f;
        if (glm::length(pointAt(m1) - point) < glm::length(pointAt(m2) - point))
            hi = m2;
        else
            lo = m1;
    }
    return (lo + hi) * 0.5f;
}

float Spline::distanceOfPoint(int index) const {
    sync();
    const int n = static_cast<int>(points_.size());
    if (n == 0 || index <= 0) return 0.0f;
    if (index >= n - 1) return length_;
    float u = static_cast<float>(index);
    auto it =
        std::lower_bound(table_.begin(), table_.end(), u, [](const Sample& s, float v) { return s.u < v; });
    return it == table_.end() ? length_ : it->distance;
}

std::uint64_t Spline::version() const {
    sync();
    return version_;
}

}  // namespace engine
