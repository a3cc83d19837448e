#pragma once
// The rectangle of a UI element relative to its parent's rectangle.
//
// The anchors (fractions of the parent rectangle, 0..1 from the bottom-left) give the anchor rectangle;
// the element's size is the anchor rectangle's size plus `sizeDelta`; its pivot (a fraction of its own
// rectangle) sits at the anchor point chosen by the pivot, moved by `anchoredPosition`. With both anchors
// equal the element keeps its size and follows that point when the parent is resized; with anchors at
// 0 and 1 it stretches with the parent.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Offsets of the bottom-left and top-right corners from their anchors.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    // Moves one corner, keeping the other where it is.
    void setOffsetMin(glm::vec2 value);
    void setOffsetMax(glm::vec2 value);
    // Anchors at the parent's corners, both offsets zero: the element covers its parent.
    void stretch();

    // This element's rectangle inside a parent rectangle (same units, scale not applied).
    Rect rectIn(const Rect& parent) const;
    // The on-screen rectangle, given the screen (or window) rectangle: through the parents up to the root
    // canvas (which covers the screen), following the parents' layout groups and the objects' local
    // scales (x and y, about each pivot). Call it again after a resize.
    Rect screenRect(const Rect& screen) const;
    // The same for any object: one without a RectTransform covers its parent's rectangle.
    static Rect screenRectOf(const Object& object, const Rect& screen);
    // Screen units per unit of the object's own space (the canvas's scale and the local scales): what
    // its text sizes are multiplied by on screen.
    static glm::vec2 screenScaleOf(const Object& object, const Rect& screen);

    template <class V>
    void fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }
};

}  // namespace engine
