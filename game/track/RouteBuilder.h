#pragma once
// Turns a route description into the scene objects of its track network, and registers a network
// at once for tools, tests and benchmarks.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/track/ConnectingTrack.h"
#include "game/track/PathFinder.h"
#include "game/track/PlatformController.h"
#include "game/track/RouteDescription.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackItem.h"
#include "game/track/TrackManager.h"
#include "game/track/TrackType.h"

// The parts of a track network found under some scene objects.
struct TrackNetwork {
    std::vector<TrackType*> tracks;
    std::vector<ConnectingTrack*> switches;
    std::vector<TrackItem*> items;  // fixed items, switch ends included
    std::vector<PlatformController*> stopPoints;

    // Everything below the given objects (active ones), in hierarchy order.
    static TrackNetwork collect(const std::vector<engine::Object*>& roots);

    TrackType* track(const std::string& name) const;
    ConnectingTrack* switchNamed(const std::string& name) const;
    // By object name; a switch end by "<switch>/CP0000" or "<switch>/end1".
    TrackItem* item(const std::string& name) const;
    PlatformController* stop(const std::string& name) const;
    // A readable path: "<switch>/CP0003" for a switch end, else the object's name.
    static std::string itemName(const TrackItem* item);
};

struct RouteBuildOptions {
    // Adds a SignalController to every signal (the driving scene's root does this when a drive starts).
    bool signalControllers = false;
    // Gives every signal a lamp model ("model" with ChangingSignal and its five lamps).
    bool signalModels = true;
};

struct BuiltRoute {
    engine::Object* mainSplines = nullptr;    // "main Splines": one child per main track, in order
    engine::Object* trackChangers = nullptr;  // the switches
    engine::Object* stations = nullptr;       // the platform stop points
    engine::Object* speedLimits = nullptr;    // the boards
    engine::Object* signals = nullptr;        // "signal": one child per signal
    TrackNetwork network;

    std::vector<engine::Object*> roots() const {
        return {mainSplines, trackChangers, stations, speedLimits, signals};
    }
};

class RouteBuilder {
  public:
    // Builds the network in the current world, under `parent` (the scene's root when null).
    // Throws RouteBuildError for content that cannot be built.
    static BuiltRoute build(const RouteDescription& route, engine::Object* parent = nullptr,
                            const RouteBuildOptions& options = {});

    // What the scene's start-up does over several frames, at once: every fixed item joins its
    // track's sorted list, every switch is initialised, and every stop point gets its reachable stop
    // points and station ids. With a registry, its tracks and platforms are filled as well.
    static void connect(const TrackNetwork& network, TrackManager* registry, PathFinder& finder);

    // The registry objects the route loader makes: "TrackManager" and "TrackChangeTechController".
    static std::pair<TrackManager*, TrackChangeTechController*> createRegistry(
        engine::Object* parent = nullptr);
};
