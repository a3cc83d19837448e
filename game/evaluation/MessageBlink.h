#pragma once
// Makes the UI element it sits on blink: hidden 0.3 s, shown 0.3 s, in turn, from its start for as
// long as it exists. It fades its object through a CanvasGroup, so that hiding does not stop it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class MessageBlink : public engine::Component {
    ENGINE_COMPONENT(MessageBlink)
  public:
    static constexpr float kPhaseSeconds = 0.3f;

    void start() override;
    // The element is in its shown half.
    bool shown() const;

    template <class V>
    void fields(V&) {}

  private:
    engine::Routine Blink();
};
