#pragma once
// The route's package builder (track) asks for the world round a network it has just built; the
// world builder answers (WorldBuilder::install). Unset, a route is its network alone (tools and
// tests of the track network need no ground).
#include <functional>

#include "engine/core/Object.h"

struct RouteDescription;
struct BuiltRoute;

struct RouteWorldHook {
    static inline std::function<void(const RouteDescription&, const BuiltRoute&, engine::Object* root)> build;
};
