#pragma once
// The world around a route's track network, built from its description with the network: the
// ground shaped around the line, rails, sleepers and ballast, buffer stops, platforms with their
// name boards, speed and distance boards, bridges and tunnels with their zones, scattered trees
// and houses, and the look of the station scenery entries of a route package. Everything is made of
// primitives; the many small things (sleepers, rail pieces, trees) are instance lists, one draw per kind.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"

class StationAssets;

struct WorldOptions {
    bool ground = true;
    // The station scenery entries' layer templates, placed and filled from their prefab paths.
    bool stationScenery = true;
    // Share of the scattered trees and houses: the graphics level (0 low, 1 medium, 2 high) thins them.
    int graphicsLevel = 2;
};

class WorldBuilder {
  public:
    static constexpr const char* kRootName = "World";
    static constexpr float kGauge = 1.435f;
    static constexpr float kPlatformHeight = 0.76f;  // above the rail top
    static constexpr float kPlatformEdge = 1.65f;    // from the track's centre line
    static constexpr float kPlatformWidth = 5.0f;
    static constexpr float kPlatformMargin = 30.0f;  // beyond the outer stop points
    static constexpr float kSleeperSpacing = 0.9f;

    // Builds "World" under `parent` (the route's shared objects) and, given the package's records,
    // fills the layer templates of its station scenery entries. Throws RouteBuildError for a
    // structure, platform or scenery entry on an unknown track or off its track.
    static engine::Object* build(const RouteDescription& route, const BuiltRoute& network,
                                 engine::Object* parent, const WorldOptions& options = {},
                                 StationAssets* stations = nullptr);

    // Answers the route package builder's call for the world round each route it builds (with
    // the graphics level of the preferences).
    static void install();

    // The graphics level the preferences hold ("graphics", absent: low).
    static int graphicsLevel();
};
