/*
 * Blends two screen-to-reference ratios in log space.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::scaleFactor(glm::vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    // Opposite ratios cancel: double width and half height give w = 1 and h = -1, so a match of
    // 0.5 yields exp2(0) = 1.
    return std::exp2(w + (h - w) * match);
}

}  // namespace engine
