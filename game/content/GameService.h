#pragma once
// The leaderboard component on the persistent object "GameService". The leaderboards come with the
// online services; until then it holds nothing.
#include "engine/core/Component.h"

class GameService : public engine::Component {
    ENGINE_COMPONENT(GameService)

    template <class V>
    void fields(V&) {}
};
