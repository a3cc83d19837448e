/*
 * Intersects the rectangles of the enabled masks met on the way from an object up to its root.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Rect> RectMask::clipOf(const Object& object, const Rect& screen) {
    std::optional<Rect> clip;
    for (const Object* o = &object; o; o = o->parent()) {
        const RectMask* mask = o->getComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        const Rect r = RectTransform::screenRectOf(*o, screen);
        if (!clip) {
            clip = r;
            continue;
        }
        const float x0 = std::max(clip->xMin(), r.xMin()), y0 = std::max(clip->yMin(), r.yMin());
        const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
        // Masks spanning 0 to 100 and 150 to 250 give x0 = 150 and x1 = 100, so the width becomes
        // 0; further masks cannot widen it again.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

}  // namespace engine
