/*
 * Drives a CanvasGroup's alpha between 0 and 1 in an endless routine begun by start, while shown
 * reads that same alpha back.
 */
#include "game/evaluation/MessageBlink.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

ENGINE_REGISTER_COMPONENT(MessageBlink)

namespace {
engine::CanvasGroup& groupOf(engine::Object& object) {
    auto* group = object.getComponent<engine::CanvasGroup>();
    return group ? *group : *object.addComponent<engine::CanvasGroup>();
}
}  // namespace

void MessageBlink::start() {
    startRoutine(Blink(), "MessageBlink.Blink");
}

bool MessageBlink::shown() const {
    const auto* group = getComponent<engine::CanvasGroup>();
    // Without a group the element counts as shown, because nothing has faded it before Blink adds
    // one.
    return !group || group->alpha > 0.0f;
}

engine::Routine MessageBlink::Blink() {
    while (true) {
        groupOf(object()).alpha = 0.0f;
        co_await engine::seconds(kPhaseSeconds);
        groupOf(object()).alpha = 1.0f;
        co_await engine::seconds(kPhaseSeconds);
    }
}
