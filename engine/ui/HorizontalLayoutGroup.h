#pragma once
// Places its children in a row from the left.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
  public:
    std::vector<Rect> arrange(const Rect& own, const std::vector<glm::vec2>& childSizes) const override {
        return arrangeAlong(own, childSizes, 0);
    }
    template <class V>
    void fields(V& v) {
        lineFields(v);
    }
};

}  // namespace engine
