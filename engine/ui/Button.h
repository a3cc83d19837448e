#pragma once
// A push button.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
    ENGINE_COMPONENT(Button)
  public:
    UiEvent<> onClick;

    // The player's press (front end, tests): raises onClick when the button is interactable
    // (isInteractable); returns whether it did.
    bool click();

    template <class V>
    void fields(V& v) {
        selectableFields(v);
    }
};

}  // namespace engine
