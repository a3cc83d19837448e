/*
 * Supplies what the concrete groups share: which children take part and the padded area they are
 * placed in. A group that is not attached to an object has no children to place.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    if (!hasObject()) return out;
    for (Object* child : object().children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (auto* rt = child->getComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Padding larger than the rectangle gives a negative width or height; nothing is clamped here.
Rect LayoutGroup::inner(const Rect& own) const {
    return {own.x + static_cast<float>(padding.left), own.y + static_cast<float>(padding.bottom),
            own.width - static_cast<float>(padding.left + padding.right),
            own.height - static_cast<float>(padding.top + padding.bottom)};
}

}  // namespace engine
