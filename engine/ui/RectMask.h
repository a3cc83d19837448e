#pragma once
// Clips a subtree to this object's rectangle: what its descendants draw outside it is not drawn (a
// card's viewport whose content slides out of view and back).
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectMask : public Component {
    ENGINE_COMPONENT(RectMask)
  public:
    // The screen rectangle an object is drawn within: the overlap of the enabled masks on it and its
    // ancestors; none without a mask. An empty overlap has no width or height.
    static std::optional<Rect> clipOf(const Object& object, const Rect& screen);

    template <class V>
    void fields(V&) {}
};

}  // namespace engine
