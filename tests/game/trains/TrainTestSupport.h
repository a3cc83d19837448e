#pragma once
// Shared scaffolding of the train tests: a built and registered route, vehicle templates made in
// code, a train built by the train builder and a driver that moves it at a fixed speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/cab/PauseHook.h"
#include "game/cab/PlayerWheelHook.h"
#include "game/core/Game.h"
#include "game/evaluation/TripEndHook.h"
#include "game/track/DrivingSceneLinks.h"
#include "game/track/PathFinder.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/RecordingPlanner.h"
#include "game/trains/TrainConfigurationData.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainLength.h"
#include "game/trains/TrainManager.h"
#include "game/trains/TrainPlanner.h"
#include "tests/support/Registries.h"
#include "tests/support/TrainStock.h"

inline std::string routeFixture(const std::string& name) {
    return std::string(VELMORA_FIXTURES) + "/routes/" + name;
}

using TestDriver = testsupport::FixedSpeedDriver;

// A vehicle template as a scene object (the callers of the builder hand over scene copies).
inline engine::Object* makeVehicle(const std::string& name, float length, CoachModel kind,
                                   engine::Object* parent = nullptr) {
    return testsupport::makeVehicle(engine::World::current(), name, length, kind, parent);
}

// A coach set of one child per (length, kind), with the given shares.
inline engine::Object* makeCoachSet(const std::vector<std::pair<float, CoachModel>>& types,
                                    const std::vector<int>& percentage,
                                    TrainType typeTrain = TrainType::passenger) {
    engine::Object* set = engine::createObject("CoachSet");
    auto* config = set->addComponent<TrainConfigurationData>();
    config->percentage = percentage;
    config->typeTrain = typeTrain;
    int i = 0;
    for (const auto& [length, kind] : types) makeVehicle("Coach" + std::to_string(++i), length, kind, set);
    return set;
}

// A world with one route, built and registered at once, and a train builder.
struct TrainWorld {
    engine::World world;
    RouteDescription route;
    BuiltRoute built;
    TrackManager* registry = nullptr;
    TrainManager* trainManager = nullptr;

    explicit TrainWorld(const RouteDescription& description, double frameTime = 1.0 / 60.0)
        : world(engine::WorldOptions{frameTime, 1, false}), route(description) {
        testsupport::resetAllRegistries();
        built = RouteBuilder::build(route);
        registry = engine::createObject("TrackManager")->addComponent<TrackManager>();
        auto* finder = engine::createObject("PathFinder")->addComponent<PathFinder>();
        RouteBuilder::connect(built.network, registry, *finder);
        TrackChangeTechController::trackManager.reset(registry);
        trainManager = engine::createObject("TrainManager")->addComponent<TrainManager>();
    }
    explicit TrainWorld(const std::string& fixture, double frameTime = 1.0 / 60.0)
        : TrainWorld(RouteDescription::load(routeFixture(fixture)), frameTime) {}
    ~TrainWorld() { testsupport::resetAllRegistries(); }

    TrackItem* item(const std::string& name) const {
        TrackItem* i = built.network.item(name);
        EXPECT_NE(i, nullptr) << "no item " << name;
        return i;
    }
    TrackItem* stop(const std::string& name) const {
        PlatformController* p = built.network.stop(name);
        EXPECT_NE(p, nullptr) << "no stop point " << name;
        return p ? p->trackItem() : nullptr;
    }
    TrackType* track(const std::string& name) const { return built.network.track(name); }
    ConnectingTrack* switchNamed(const std::string& name) const { return built.network.switchNamed(name); }

    // Builds a mixable train at a stop point and runs frames until its points have started; the
    // train's root is `rootName`. Returns the locomotive point's TrainController.
    TrainController* buildMixable(TrackItem* stopPoint, engine::Object* loco, engine::Object* coachSet,
                                  int coaches, const std::string& rootName = "train",
                                  bool doubleEngine = false, bool engineOnly = false,
                                  engine::Object* payload = nullptr) {
        engine::Object* root = engine::createObject(rootName);
        engine::Object* returned = nullptr;
        auto s = trainManager->EnginePointReturnEvent.subscribe([&](engine::Object* p) { returned = p; });
        trainManager->startRoutine(trainManager->varnelTrainGeneratingOnepoint(
            stopPoint, coaches, root, loco, coachSet, nullptr, payload, doubleEngine, engineOnly));
        world.runUntil([&] { return returned != nullptr; }, 5);
        trainManager->EnginePointReturnEvent.unsubscribe(s);
        world.runFrames(3);  // the points start, register and take their direction
        return returned ? returned->getComponent<TrainController>() : nullptr;
    }

    // A train of a locomotive and `coaches` coaches of one length at a stop point.
    TrainController* buildSimple(const std::string& stopName, int coaches, float locoLength = 20.0f,
                                 float coachLength = 18.0f, const std::string& rootName = "train") {
        engine::Object* loco = makeVehicle("Loco", locoLength, CoachModel::Engine);
        engine::Object* set = makeCoachSet({{coachLength, CoachModel::Passenger}}, {100});
        return buildMixable(stop(stopName), loco, set, coaches, rootName);
    }

    TestDriver* drive(TrainController* train, float speed) {
        auto* d = engine::createObject("driver " + train->object().name)->addComponent<TestDriver>();
        d->train.reset(train);
        d->speed = speed;
        return d;
    }
};

// The points of a train from the front: the locomotive's item, then each coach point's item.
inline std::vector<TrackItem*> trainPoints(const TrainController& train) {
    std::vector<TrackItem*> out{train.ownItem()};
    for (TrackItem* i = train.connected_items[1].get(); i;) {
        out.push_back(i);
        auto* c = i->getComponent<CompartmentController>();
        i = c ? c->connected_items[1].get() : nullptr;
    }
    return out;
}

inline float pointPosition(const TrackItem* item) {
    return item->getComponent<engine::SplineController>()->position();
}

inline engine::Spline* pointSpline(const TrackItem* item) {
    return item->getComponent<engine::SplineController>()->spline();
}

inline bool onConnectingTrack(const TrackItem* item) {
    if (auto* t = item->getComponent<TrainController>()) return t->is_connecting_spline;
    return item->getComponent<CompartmentController>()->is_connecting_spline;
}

// How many track lists hold the item.
inline int listCount(const TrackManager& registry, const TrackItem* item) {
    int n = 0;
    for (const auto& t : registry.tracks)
        for (const auto& r : t->track_items)
            if (r.get() == item) ++n;
    return n;
}
