#pragma once
// Lays a root canvas out on a reference screen and scales it to the real one: the canvas's children
// see a rectangle of the reference size (stretched to the screen's aspect), drawn scaled by one factor
// that blends the width and the height ratios (0 width only, 1 height only, logarithmically between).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
  public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;

    // Screen units per canvas unit for a screen of this size (1 for a degenerate reference).
    float scaleFactor(glm::vec2 screen) const;

    template <class V>
    void fields(V& v) {
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }
};

}  // namespace engine
