/*
 * Resolves anchors, layout groups and scales into screen rectangles. rectIn() handles one element
 * in its parent's units; frameOf() climbs to the root canvas, or to the topmost object, and
 * applies each level on the way back down. Nothing is cached, so every query repeats the climb and
 * sees the current fields.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

void RectTransform::setOffsetMin(glm::vec2 value) {
    glm::vec2 shift = value - offsetMin();
    sizeDelta -= shift;
    // The position takes the share of the shift that keeps offsetMax() unchanged. With size 100,
    // pivot 0.5 and position 0, moving the minimum from -50 to -30 gives size 80 and position 10,
    // and the maximum stays at 50.
    anchoredPosition += shift * (glm::vec2(1.0f) - pivot);
}

void RectTransform::setOffsetMax(glm::vec2 value) {
    glm::vec2 shift = value - offsetMax();
    sizeDelta += shift;
    anchoredPosition += shift * pivot;
}

void RectTransform::stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // The two calls leave sizeDelta and anchoredPosition at zero whatever the pivot is.
    setOffsetMin(glm::vec2(0.0f));
    setOffsetMax(glm::vec2(0.0f));
}

Rect RectTransform::rectIn(const Rect& parent) const {
    glm::vec2 lo = parent.position() + parent.size() * anchorMin;
    glm::vec2 hi = parent.position() + parent.size() * anchorMax;
    // In a parent 200 wide, anchors 0 and 1 with sizeDelta -20 give a width of 180; with pivot 0.5
    // and position 0 the left edge is at 10.
    glm::vec2 size = (hi - lo) + sizeDelta;
    glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    glm::vec2 corner = pivotAt - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

namespace {

// An object's rectangle on screen, screen units per unit of its own space, and its size in its parent's
// units (the space its children are laid out in).
struct Frame {
    Rect rect;
    glm::vec2 scale{1.0f};
    glm::vec2 localSize{0.0f};
};

bool isRootCanvas(const Object& o) {
    if (!o.getComponent<Canvas>()) return false;
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

// A child its parent's group does not list, such as an inactive one, falls back to its own
// anchors. The group arranges all its children again for each child asked about, and arrange()
// must return one rectangle per size in the same order, as the result is indexed by the child's
// place.
Rect layoutRect(const Object& o, const RectTransform& rt, const Rect& parentLocal) {
    const Object* parent = o.parent();
    if (parent && o.activeSelf()) {
        const LayoutGroup* group = parent->getComponent<LayoutGroup>();
        if (group && group->enabled()) {
            std::vector<RectTransform*> children = group->layoutChildren();
            auto it = std::find(children.begin(), children.end(), &rt);
            if (it != children.end()) {
                std::vector<glm::vec2> sizes;
                for (RectTransform* c : children) sizes.push_back(c->sizeDelta);
                return group->arrange(parentLocal, sizes)[static_cast<std::size_t>(it - children.begin())];
            }
        }
    }
    return rt.rectIn(parentLocal);
}

Frame frameOf(const Object& o, const Rect& screen) {
    if (isRootCanvas(o)) {
        const CanvasScaler* scaler = o.getComponent<CanvasScaler>();
        if (!scaler || !scaler->enabled()) return {screen, glm::vec2(1.0f), screen.size()};
        const float s = scaler->scaleFactor(screen.size());
        // At factor 1.5 a screen 1920 wide offers its children 1280 units.
        return {screen, glm::vec2(s), screen.size() / s};
    }
    Frame parent = o.parent() ? frameOf(*o.parent(), screen) : Frame{screen, glm::vec2(1.0f), screen.size()};
    const RectTransform* rt = o.getComponent<RectTransform>();
    // Without a RectTransform the object passes its parent's frame on, and its own localScale is
    // not applied.
    if (!rt) return parent;
    Rect local = layoutRect(o, *rt, Rect{0.0f, 0.0f, parent.localSize.x, parent.localSize.y});
    glm::vec2 scale = parent.scale * glm::vec2(o.transform.localScale);
    glm::vec2 pivotLocal = local.position() + local.size() * rt->pivot;
    // The pivot is placed with the parent's scale and only the size takes the object's own, so
    // scaling leaves the pivot in place: a width of 100 at 100 to 200, pivot 0.5, scale 2, becomes
    // 50 to 250.
    glm::vec2 pivotScreen = parent.rect.position() + pivotLocal * parent.scale;
    glm::vec2 size = local.size() * scale;
    glm::vec2 corner = pivotScreen - size * rt->pivot;
    // The local size stays unscaled because the scale travels separately to the children.
    return {Rect{corner.x, corner.y, size.x, size.y}, scale, local.size()};
}

}  // namespace

Rect RectTransform::screenRect(const Rect& screen) const {
    if (!hasObject()) return rectIn(screen);
    return frameOf(object(), screen).rect;
}

Rect RectTransform::screenRectOf(const Object& object, const Rect& screen) {
    return frameOf(object, screen).rect;
}

glm::vec2 RectTransform::screenScaleOf(const Object& object, const Rect& screen) {
    return frameOf(object, screen).scale;
}

}  // namespace engine
