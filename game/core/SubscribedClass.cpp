/*
 * Runs the delayed raise as a routine, so start returns without waiting.
 */
#include "game/core/SubscribedClass.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SubscribedClass)

engine::Event<int> SubscribedClass::Myevent;

void SubscribedClass::start() {
    startRoutine(RaiseLater(), "SubscribedClass::RaiseLater");
}

engine::Routine SubscribedClass::RaiseLater() {
    co_await engine::seconds(3.0f);
    // Checked after the wait, so a listener that subscribes during those three seconds is still
    // reached.
    if (Myevent.hasSubscribers()) Myevent.raise(10);
}
