/*
 * Sets the result spline's child objects beside a source spline, or gives them ramped heights, and
 * then hands the new positions to the result. Each routine checks its references first and stops
 * with an error at the first index that has no control point. On such a stop takeChildPositions is
 * not reached, so a result with its own point list keeps its old points although some children
 * have moved.
 */
#include "game/track/SplineItemPlacement.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

void SplineItemPlacement::registerTypes() {
    engine::ComponentRegistry::registerComponent<SplineItemPlacement>("SplineItemPlacement");
}

namespace {
// The comma expression gives the void call a value, so the registration runs while this file's
// static objects are initialised.
[[maybe_unused]] const bool placementRegistered = (SplineItemPlacement::registerTypes(), true);
}  // namespace

namespace {

// A result spline that keeps its own point list takes the positions of its moved children.
void takeChildPositions(engine::Spline& result, const std::vector<engine::Object*>& points) {
    if (result.pointsFromChildren()) return;
    std::vector<glm::vec3> moved;
    for (engine::Object* p : points) moved.push_back(p->transform.position());
    result.setPoints(std::move(moved));
}

std::string numberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void SplineItemPlacement::setObjects() {
    startRoutine(placementRoutine(), "SplineItemPlacement.setObjects");
}

void SplineItemPlacement::setHeight() {
    startRoutine(heightRoutine(), "SplineItemPlacement.setHeight");
}

engine::Routine SplineItemPlacement::placementRoutine() {
    engine::Spline* source = sourceSpline.get();
    engine::Spline* result = resultSpline.get();
    engine::SplineController* follower = temp.get();
    if (!source || !result || !follower) {
        engine::log::error(
            "SplineItemPlacement: the source spline, the result spline and the follower must be set");
        co_return;
    }
    const std::vector<engine::Object*> points = result->object().children();
    const int sourceCount = source->pointCount();
    follower->setSpline(source);
    follower->setOrient(true);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int index = static_cast<int>(i);
        if (index >= sourceCount) {
            engine::log::error("SplineItemPlacement: the source spline has no control point " +
                               std::to_string(index) + " for '" + points[i]->name + "' (it has " +
                               std::to_string(sourceCount) + ")");
            co_return;
        }
        // The follower must be placed at this point before its right-hand direction is read below,
        // or the offset would use the heading of the point before.
        follower->setPosition(source->distanceOfPoint(index));
        follower->place();
        const glm::vec3 sourcePoint = source->points()[i];
        points[i]->transform.setPosition(sourcePoint + follower->transform().right() * ofset);
    }
    takeChildPositions(*result, points);
    co_await engine::nextFrame();
    engine::log::debug("different Splines assigned");
}

engine::Routine SplineItemPlacement::heightRoutine() {
    engine::Spline* result = resultSpline.get();
    if (!result) {
        engine::log::error("SplineItemPlacement: the result spline must be set");
        co_return;
    }
    const std::vector<engine::Object*> points = result->object().children();
    const int n = static_cast<int>(points.size());
    // The rise is divided by the count of all children, not by the length of the ramp. With 10
    // children, heights 0 to 10, startPoint 2 and endPoint 6, the step is 1: points 2 to 5 get 0,
    // 1, 2 and 3, and points 6 to 9 get 10.
    const float step = n > 0 ? (maxHeight - minHeight) / static_cast<float>(n) : 0.0f;
    engine::log::debug("perHeight: " + numberText(step));

    auto setLocalHeight = [&](int i, float height) {
        if (i < 0 || i >= n) {
            engine::log::error("SplineItemPlacement: the result spline has no control point " +
                               std::to_string(i) + " (it has " + std::to_string(n) + "; startPoint " +
                               std::to_string(startPoint) + ", endPoint " + std::to_string(endPoint) + ")");
            return false;
        }
        points[static_cast<std::size_t>(i)]->transform.localPosition.y = height;
        return true;
    };
    bool ok = true;
    // The first failed index clears ok, which ends this loop and skips the two after it. With 10
    // children and startPoint 12, points 0 to 9 get minHeight and index 10 is reported.
    for (int i = 0; ok && i < startPoint; ++i) ok = setLocalHeight(i, minHeight);
    for (int i = startPoint; ok && i < endPoint; ++i)
        ok = setLocalHeight(i, minHeight + step * static_cast<float>(i - startPoint));
    for (int i = endPoint; ok && i < n; ++i) ok = setLocalHeight(i, maxHeight);
    if (!ok) co_return;
    takeChildPositions(*result, points);
    co_await engine::nextFrame();
}
