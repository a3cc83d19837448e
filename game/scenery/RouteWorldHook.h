#pragma once
// The route's package builder (track) asks for the world round a network it has just built, and
// for the look of the station scenery entries it has listed; the world builder answers
// (WorldBuilder::install). Unset, a route is its network alone and its scenery entries stay empty
// (tools and tests of the track network need no ground).
#include <functional>

#include "engine/core/Object.h"

struct RouteDescription;
struct BuiltRoute;
class StationAssets;

struct RouteWorldHook {
    // (the description, the network built under `common`, `common`, the package's records)
    static inline std::function<void(const RouteDescription&, const BuiltRoute&, engine::Object* common,
                                     StationAssets* stations)>
        build;
};
