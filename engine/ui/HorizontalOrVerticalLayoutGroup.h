#pragma once
// Places children in a row or a column, with spacing between them.
//
// Along the main axis: with childForceExpand each child gets an equal slot of the free length (its size
// is the slot when childControl is set, else its own, aligned inside the slot); without it children keep
// their own sizes and the run is aligned as a whole. Across: a child fills the padded rectangle when both
// childControl and childForceExpand are set for that axis, else it keeps its own size, aligned.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

  protected:
    // axis 0: a row from the left; axis 1: a column from the top.
    std::vector<Rect> arrangeAlong(const Rect& own, const std::vector<glm::vec2>& childSizes, int axis) const;
    template <class V>
    void lineFields(V& v) {
        layoutFields(v);
        v("spacing", spacing);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
    }
};

}  // namespace engine
