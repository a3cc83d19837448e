#pragma once
// The clock's pause and view calls come through TimeData::TimeController; this component carries
// no data and does nothing.
#include "engine/core/Component.h"

class TimeController : public engine::Component {
    ENGINE_COMPONENT(TimeController)
  public:
    template <class V>
    void fields(V&) {}
};
