#pragma once
// The info component of the locomotive info object: the locomotive records of its items.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/EngineClass.h"

class EngineInfo : public engine::Component {
    ENGINE_COMPONENT(EngineInfo)

    std::vector<engine::Ref<EngineClass>> engineClass;

    template <class V>
    void fields(V& v) {
        v("engineClass", engineClass);
    }
};
