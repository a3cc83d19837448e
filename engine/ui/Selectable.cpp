/*
 * Answers whether a widget can be worked, from its own state and its canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && !isDestroyed() && CanvasGroup::allowsInteraction(object());
}

}  // namespace engine
