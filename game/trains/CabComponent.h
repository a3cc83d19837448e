#pragma once
// The light part of a cab item: for a cab light or headlight, its object switched on is the lamp lit.
#include "engine/core/Component.h"

class CabComponent : public engine::Component {
    ENGINE_COMPONENT(CabComponent)
  public:
    template <class V>
    void fields(V&) {}
};
