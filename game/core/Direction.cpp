/*
 * Formats the leave and reach directions as one tab-separated text.
 */
#include "game/core/Direction.h"

std::string MapDirection::ToString() const {
    return std::string("leaveDir: ") + directionName(leave_Direction) +
           "\t reachDir: " + directionName(reach_Direction);
}
