#pragma once
// The events of the UI widgets: an engine Event whose listeners stay with the widget they were added to.
// Copying a widget (templates, instantiate) gives the copy no listeners; listeners are code, not data.
#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class UiEvent : public Event<Args...> {
  public:
    UiEvent() = default;
    UiEvent(const UiEvent&) : Event<Args...>() {}
    UiEvent& operator=(const UiEvent&) = delete;
};

}  // namespace engine
