#pragma once
// Screen rectangles of the drive's panels, compared and printed by the layout tests.
#include <string>

#include "engine/ui/RectTransform.h"

namespace apptest {

inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

inline std::string describe(const engine::Rect& r) {
    return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
}

}  // namespace apptest
