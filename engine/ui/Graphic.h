#pragma once
// The base of the UI elements that draw something (texts, images): a colour and whether the element
// takes pointer hits.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color = colors::white;  // kept exactly as set
    bool raycastTarget = true;

  protected:
    template <class V>
    void graphicFields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }
};

}  // namespace engine
