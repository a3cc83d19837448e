#pragma once
// Shared scaffolding of the track network tests: a stand-in train point, route loading and a
// built, registered network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/track/DrivingSceneLinks.h"
#include "game/track/PathFinder.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/track/TrainPoint.h"
#include "tests/support/Registries.h"

// A locomotive or coach point as far as the track network sees it.
class FakeTrainPoint : public engine::Component, public TrainPoint {
    ENGINE_COMPONENT(FakeTrainPoint)
  public:
    Direction direction = Direction::forward;
    engine::Ref<TrackItem> next;
    engine::Ref<engine::Spline> track;
    engine::Ref<FakeTrainPoint> locomotive;  // empty: this point is the locomotive
    bool log = false;
    int dynamicFlips = 0;

    // The train is identified by its locomotive point; tests compare the pointer only.
    TrainController* pointTrain() override {
        FakeTrainPoint* loco = locomotive ? locomotive.get() : this;
        return reinterpret_cast<TrainController*>(loco);
    }
    Direction pointDirection() const override { return direction; }
    TrackItem* nextPoint() const override { return next.get(); }
    engine::Spline* pointTrack() const override { return track.get(); }
    void setPointTrack(engine::Spline* s) override { track.reset(s); }
    void changePointDirection(bool isDynamic) override {
        direction = opposite(direction);
        if (isDynamic) ++dynamicFlips;
    }
    bool logsPlanning() const override { return log; }

    template <class V>
    void fields(V&) {}
};

inline std::string fixturePath(const std::string& name) {
    return std::string(VELMORA_FIXTURES) + "/routes/" + name;
}
inline std::string routePath(const std::string& name) {
    return std::string(VELMORA_SOURCE_ASSETS) + "/packages/routes/" + name;
}
// What reading a route description reports: its error text, or "accepted" when it reads.
inline std::string readingError(const std::string& json) {
    try {
        RouteDescription::parse(json);
        return "accepted";
    } catch (const RouteFormatError& e) {
        return e.what();
    }
}

// A world holding one route, built and registered at once, with a registry and a path finder.
struct BuiltNetwork {
    engine::World world;
    RouteDescription route;
    BuiltRoute built;
    TrackManager* registry = nullptr;
    PathFinder* finder = nullptr;

    explicit BuiltNetwork(const RouteDescription& description, bool connect = true,
                          const RouteBuildOptions& options = {})
        : route(description) {
        testsupport::resetAllRegistries();
        built = RouteBuilder::build(route, nullptr, options);
        registry = engine::createObject("TrackManager")->addComponent<TrackManager>();
        finder = engine::createObject("Game")->addComponent<PathFinder>();
        if (connect) RouteBuilder::connect(built.network, registry, *finder);
    }
    ~BuiltNetwork() { testsupport::resetAllRegistries(); }

    TrackItem* item(const std::string& name) const {
        TrackItem* i = built.network.item(name);
        EXPECT_NE(i, nullptr) << "no item " << name;
        return i;
    }
    PlatformController* stop(const std::string& name) const {
        PlatformController* p = built.network.stop(name);
        EXPECT_NE(p, nullptr) << "no stop point " << name;
        return p;
    }
    TrackType* track(const std::string& name) const { return built.network.track(name); }
    ConnectingTrack* switchNamed(const std::string& name) const { return built.network.switchNamed(name); }

    // A locomotive (or coach) point standing on a track, registered in its list.
    TrackItem* trainPoint(const std::string& name, const std::string& trackName, float position,
                          TrackItemType kind = TrackItemType::Train, Direction d = Direction::forward) {
        TrackType* t = track(trackName);
        engine::Object* o = engine::createObject(name);
        auto* item = o->addComponent<TrackItem>();
        item->trackItemType = kind;
        item->connected_track = t->track;
        item->track_position = position;
        item->isInitialized = true;
        auto* point = o->addComponent<FakeTrainPoint>();
        point->direction = d;
        point->track = t->track;
        auto* ctl = o->addComponent<engine::SplineController>();
        ctl->setSpline(t->track.get());
        ctl->setPosition(position);
        t->AddTrackItem(item);
        return item;
    }
};

inline std::vector<std::string> names(const std::vector<engine::Ref<PlatformController>>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p ? p->object().name : "none");
    return out;
}
inline std::vector<std::string> names(const std::vector<PlatformController*>& list) {
    std::vector<std::string> out;
    for (auto* p : list) out.push_back(p ? p->object().name : "none");
    return out;
}
