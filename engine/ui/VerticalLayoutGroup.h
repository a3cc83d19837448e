#pragma once
// Places its children in a column from the top.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
  public:
    std::vector<Rect> arrange(const Rect& own, const std::vector<glm::vec2>& childSizes) const override {
        return arrangeAlong(own, childSizes, 1);
    }
    template <class V>
    void fields(V& v) {
        lineFields(v);
    }
};

}  // namespace engine
