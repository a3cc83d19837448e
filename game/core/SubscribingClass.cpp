/*
 * Listens for a single raise of the static event: the subscription ends in the handler or on
 * destruction, whichever comes first.
 */
#include "game/core/SubscribingClass.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/core/SubscribedClass.h"

ENGINE_REGISTER_COMPONENT(SubscribingClass)

void SubscribingClass::start() {
    subscription_ = SubscribedClass::Myevent.subscribe(this, [this](int a) { EventFired(a); });
}

void SubscribingClass::onDestroy() {
    // The callback captures this component, so it must not stay subscribed once the component is
    // gone.
    SubscribedClass::Myevent.unsubscribe(subscription_);
}

void SubscribingClass::EventFired(int a) {
    SubscribedClass::Myevent.unsubscribe(subscription_);
    engine::log::debug("event fired\t" + std::to_string(a));
}
