#pragma once
// Holds a reference to the locomotive info.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EngineInfo.h"

class GameInfo : public engine::Component {
    ENGINE_COMPONENT(GameInfo)

    engine::Ref<EngineInfo> engineInfo;

    template <class V>
    void fields(V& v) {
        v("engineInfo", engineInfo);
    }
};
