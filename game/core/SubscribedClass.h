#pragma once
// The publishing half of a demonstration of a static event: three seconds after it starts, the
// component raises Myevent with the value 10 when anybody listens.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class SubscribedClass : public engine::Component {
    ENGINE_COMPONENT(SubscribedClass)

    static engine::Event<int> Myevent;

    void start() override;
    engine::Routine RaiseLater();

    static void reset() { Myevent.clear(); }

    template <class V>
    void fields(V&) {}
};
