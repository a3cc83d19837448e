/*
 * Raises the click event only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.raise();
    return true;
}

}  // namespace engine
