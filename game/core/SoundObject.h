#pragma once
// The driving scene's sound holder: an empty marker on the object "SoundObject" under the registry
// of controllers, kept as Game::soundObjectFunction.
#include "engine/core/Component.h"

class SoundObject : public engine::Component {
    ENGINE_COMPONENT(SoundObject)
  public:
    template <class V>
    void fields(V&) {}
};
