#pragma once
// The base of the layout groups: a group places its active children that carry a RectTransform, in
// sibling order, inside its own rectangle less the padding. RectTransform::screenRect follows it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const RectOffset&) const = default;
    template <class V>
    void fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The children's rectangles, given the group's own rectangle (in its own units) and each child's size
    // (its sizeDelta), in the same order.
    virtual std::vector<Rect> arrange(const Rect& own, const std::vector<glm::vec2>& childSizes) const = 0;
    // The children the group places: active, with a RectTransform, in sibling order.
    std::vector<RectTransform*> layoutChildren() const;

  protected:
    Rect inner(const Rect& own) const;
    template <class V>
    void layoutFields(V& v) {
        v("padding", padding);
        v("childAlignment", childAlignment);
    }
};

}  // namespace engine
