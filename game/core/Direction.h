#pragma once
// Travel directions: along a spline, and the way a train leaves one station and reaches the next
// (the station graph reads them, the track network and the trains keep them).
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"
#include "engine/spline/SplineController.h"

// Travel direction along a spline; forward is increasing position. Two-slot arrays indexed by a
// direction hold the backward value in slot 0 and the forward value in slot 1.
ENGINE_ENUM(Direction, backward = 0, forward = 1);

inline int slotOf(Direction d) {
    return static_cast<int>(d);
}
inline Direction opposite(Direction d) {
    return d == Direction::forward ? Direction::backward : Direction::forward;
}
inline const char* directionName(Direction d) {
    return d == Direction::forward ? "forward" : "backward";
}
inline engine::SplineDirection toSplineDirection(Direction d) {
    return d == Direction::forward ? engine::SplineDirection::Forward : engine::SplineDirection::Backward;
}

// The directions in which a train leaves its current station and reaches the next one.
struct MapDirection {
    Direction leave_Direction = Direction::backward;
    Direction reach_Direction = Direction::backward;

    MapDirection() = default;
    MapDirection(Direction leave, Direction reach) : leave_Direction(leave), reach_Direction(reach) {}

    std::string ToString() const;

    template <class V>
    void fields(V& v) {
        v("leave_Direction", leave_Direction);
        v("reach_Direction", reach_Direction);
    }
};
