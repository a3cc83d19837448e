#pragma once
// Marks a main track's object; it carries no data and no behaviour.
#include "engine/core/Component.h"

class MainTrack : public engine::Component {
    ENGINE_COMPONENT(MainTrack)
  public:
    template <class V>
    void fields(V&) {}
};
