#pragma once
// Screen aspect handling; nothing to adjust on this build.
#include "engine/core/Component.h"

class AspectRatioManager : public engine::Component {
    ENGINE_COMPONENT(AspectRatioManager)

    void Initialize() {}

    template <class V>
    void fields(V&) {}
};
