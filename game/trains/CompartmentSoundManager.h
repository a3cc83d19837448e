#pragma once
// One coach's sound component.
#include "engine/core/Component.h"

class CompartmentSoundManager : public engine::Component {
    ENGINE_COMPONENT(CompartmentSoundManager)
  public:
    template <class V>
    void fields(V&) {}
};
