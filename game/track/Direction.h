#pragma once
// Travel directions along a track, and the map direction of a move between two stations.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"

// `forward` is increasing position along a track.
enum class Direction { backward = 0, forward = 1 };

template <>
struct engine::EnumNames<Direction> {
    static constexpr std::pair<std::string_view, Direction> values[] = {{"backward", Direction::backward},
                                                                        {"forward", Direction::forward}};
};

// The direction in which a train leaves its current station and the one in which it reaches the next.
struct MapDirection {
    Direction leave_Direction = Direction::backward;
    Direction reach_Direction = Direction::backward;

    bool operator==(const MapDirection&) const = default;

    template <class V>
    void fields(V& v) {
        v("leave_Direction", leave_Direction);
        v("reach_Direction", reach_Direction);
    }
};
