#pragma once
// How the station-stop routine has the route loader stream the station scenery of the way ahead
// (LoadRouteAssets::InstantiateObject(statingIndex, endingIndex, isChange), a routine the caller
// runs on its own component). The route loader points it at itself when it starts; unset, there is
// no routine to run.
#include <functional>

#include "engine/core/Routine.h"

struct SceneryStreamHook {
    static inline std::function<engine::Routine(int, int, bool)> instantiateObject;

    static void reset() { instantiateObject = nullptr; }
};
