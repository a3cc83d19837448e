#pragma once
// The root of a UI tree drawn over the screen.
//
// A root canvas (one with no canvas above it) covers the whole screen. A front end draws root canvases
// in `drawOrder` and walks each one's object tree depth first in sibling order (later siblings on top),
// skipping inactive objects and the subtree of any object with a disabled Canvas.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/EnumNames.h"

#include "engine/core/Component.h"

namespace engine {

ENGINE_ENUM(CanvasRenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
  public:
    int sortOrder = 0;  // higher draws later (on top)
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;

    // No canvas on any ancestor.
    bool isRootCanvas() const;
    // Whether a UI element on this object is drawn: active in the hierarchy and no disabled Canvas on it
    // or its ancestors.
    static bool isShown(const Object& object);
    // The root canvases that are shown, by sort order; equal orders keep the order of the object tree.
    static std::vector<Canvas*> drawOrder(World& world);

    template <class V>
    void fields(V& v) {
        v("sortOrder", sortOrder);
        v("renderMode", renderMode);
    }
};

}  // namespace engine
