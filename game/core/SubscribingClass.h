#pragma once
// The listening half of the static-event demonstration: subscribes when it starts; the handler
// unsubscribes itself and logs "event fired", a tab and the value.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class SubscribingClass : public engine::Component {
    ENGINE_COMPONENT(SubscribingClass)

    void start() override;
    void onDestroy() override;
    void EventFired(int a);

    template <class V>
    void fields(V&) {}

  private:
    engine::Subscription subscription_;
};
