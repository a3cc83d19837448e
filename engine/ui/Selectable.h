#pragma once
// The base of the widgets the player works (buttons, toggles, sliders, drop-down lists).
#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
  public:
    bool interactable = true;

    // The player can work it now: interactable, enabled, its object active in the hierarchy, not being
    // destroyed, and no canvas group above it forbids interaction. A front end draws a widget that is not
    // interactable as dimmed and ignores the player's actions on it.
    bool isInteractable() const;

  protected:
    template <class V>
    void selectableFields(V& v) {
        v("interactable", interactable);
    }
};

}  // namespace engine
