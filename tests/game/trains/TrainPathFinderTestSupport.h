#pragma once
// Scaffolding of the path planner tests: a built route with its registry published and signal
// controllers, trains made of real locomotive and coach points carrying planners, and readable
// forms of candidates, paths, switch queues and aspects.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/spline/SplineController.h"
#include "game/core/Game.h"
#include "game/track/SignalController.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"
#include "game/trains/TrainPlanner.h"
#include "tests/game/track/TrackTestSupport.h"

inline std::string describe(const PathType& p);

inline RouteBuildOptions withSignalControllers() {
    RouteBuildOptions o;
    o.signalControllers = true;
    o.signalModels = false;
    return o;
}

// Stations 1 to `n` 1,000 apart on one line; each with its stop points at +100 and +300 and a
// signal at +500.
inline RouteDescription stationLine(int n) {
    std::string s = R"({"format": 1, "id": 970, "name": "Station line", "stations": [)";
    for (int k = 1; k <= n; ++k)
        s += std::string(k > 1 ? ", " : "") + R"({"id": )" + std::to_string(k) + R"(, "name": "St)" +
             std::to_string(k) + R"("})";
    s += R"(], "tracks": [{"name": "Line", "points": [[0, 0, 0], [0, 0, )" + std::to_string(1000 * n + 500) +
         R"(]]}], "platforms": [)";
    for (int k = 1; k <= n; ++k) {
        const int b = 1000 * (k - 1);
        s += (k > 1 ? ", " : "") + std::string(R"({"station": )") + std::to_string(k) +
             R"(, "platform": 1, "track": "Line", "stops": [{"at": )" + std::to_string(b + 100) +
             R"(, "direction": "backward"}, {"at": )" + std::to_string(b + 300) +
             R"(, "direction": "forward"}]})";
    }
    s += R"(], "signals": [)";
    for (int k = 1; k <= n; ++k)
        s += (k > 1 ? ", " : "") + std::string(R"({"track": "Line", "at": )") +
             std::to_string(1000 * (k - 1) + 500) + R"(, "direction": "forward"})";
    s += R"(], "boards": [{"track": "Line", "at": 10, "forward": 40, "backward": -10},
                         {"track": "Line", "fromEnd": 10, "forward": -10, "backward": 40}]})";
    return RouteDescription::parse(s);
}

// A train on the track: its locomotive point with its planner, and its coach points, last one last.
struct PlannerTrain {
    TrainController* loco = nullptr;
    TrainPathFinder* planner = nullptr;
    std::vector<CompartmentController*> coaches;

    TrackItem* item() const { return loco->ownItem(); }
    const std::string& name() const { return loco->object().name; }
};

// A route built into a world whose registry is published, with trains that carry real planners.
struct PlannerNetwork : BuiltNetwork {
    explicit PlannerNetwork(const RouteDescription& description)
        : BuiltNetwork(description, true, withSignalControllers()) {
        Game::isInitialised = false;  // the planners' timers wait for the drive to be placed
        TrainPathFinder::registerPlanner();
        TrackChangeTechController::trackManager.reset(registry);
        world.runFrames(3);  // the switches and signals run their start-up
    }

    // A train whose locomotive point stands at `position` on `trackName`, running `d`, bound for
    // `target`, with `coaches` coach points `gap` apart behind it (registered in the track's list).
    PlannerTrain addTrain(const std::string& name, const std::string& trackName, float position, Direction d,
                          int target, int coaches = 0, float gap = 20.0f) {
        TrackType* t = track(trackName);
        EXPECT_NE(t, nullptr) << "no track " << trackName;
        PlannerTrain train;
        auto point = [&](const std::string& pointName, TrackItemType kind, float at) {
            engine::Object* o = engine::createObject(pointName);
            auto* it = o->addComponent<TrackItem>();
            it->trackItemType = kind;
            it->connected_track = t->track;
            it->track_position = at;
            it->isInitialized = true;
            auto* ctl = o->addComponent<engine::SplineController>();
            ctl->setSpline(t->track.get());
            ctl->setPosition(at);
            ctl->setDirection(toSplineDirection(d));
            t->AddTrackItem(it);
            return o;
        };
        engine::Object* locoObject = point(name, TrackItemType::Train, position);
        train.planner = locoObject->addComponent<TrainPathFinder>();
        train.loco = locoObject->addComponent<TrainController>();
        train.loco->direction = d;
        train.loco->current_track = t->track;
        train.loco->current_position = position;
        train.loco->target_station = target;
        train.loco->mysplinewalkerdistance.reset(locoObject->getComponent<engine::SplineController>());
        const float step = d == Direction::forward ? -gap : gap;
        std::array<engine::Ref<TrackItem>, 2>* link = &train.loco->connected_items;
        for (int k = 1; k <= coaches; ++k) {
            engine::Object* o = point(name + " coach " + std::to_string(k), TrackItemType::Compartment,
                                      position + step * static_cast<float>(k));
            auto* coach = o->addComponent<CompartmentController>();
            coach->direction = d;
            coach->current_track = t->track;
            coach->current_position = position + step * static_cast<float>(k);
            coach->trainController.reset(train.loco);
            coach->mysplinewalkerdistance.reset(o->getComponent<engine::SplineController>());
            (*link)[1].reset(o->getComponent<TrackItem>());
            link = &coach->connected_items;
            train.coaches.push_back(coach);
        }
        return train;
    }

    // Lets every train see its nearest items ahead (what its first frame step does).
    static void look(const PlannerTrain& train) { train.loco->detectNextTrackItems(); }

    // Runs one planning run to its end on the train's planner.
    void plan(const PlannerTrain& train, int maxFrames = 200) {
        engine::RoutineHandle run = train.planner->startRoutine(train.planner->findAllPaths(), "test run");
        world.runUntil([&] { return !world.isRunning(run); }, maxFrames);
    }

    // The search alone (what a planning run does from its set-up to the end of its branches), from
    // the train in its direction; the candidates in the order the branches recorded them.
    std::vector<std::string> search(const PlannerTrain& train, int maxFrames = 200) {
        return searchFrom(train, train.item(), train.loco->direction, maxFrames);
    }
    std::vector<std::string> searchFrom(const PlannerTrain& train, TrackItem* from, Direction d,
                                        int maxFrames = 200) {
        TrainPathFinder& p = *train.planner;
        p.paths.clear();
        p.pathFinder_threads = 1;
        p.startRoutine(p.FindPathInLoop(train.loco->target_station, PathType(), from, d), "test search");
        world.runUntil([&] { return p.pathFinder_threads < 1; }, maxFrames);
        std::vector<std::string> out;
        for (const auto& c : p.paths) out.push_back(describe(c));
        return out;
    }

    SignalController* signal(const std::string& name) const {
        TrackItem* i = item(name);
        return i ? i->getComponent<SignalController>() : nullptr;
    }
};

// "F: a, b, c" for a full path, "H: ..." for a half path; switch ends as "<switch>/CPnnnn".
inline std::string describe(const PathType& p) {
    std::string out = p.isFullyFound ? "F:" : "H:";
    for (int i = 0; i < p.count(); ++i) out += (i ? ", " : " ") + TrackNetwork::itemName(p.itemAt(i));
    return out;
}
inline std::vector<std::string> describe(const std::vector<PathType>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(describe(p));
    return out;
}
inline std::string describePath(const TrainPathFinder& planner) {
    if (!planner.selected_path) return "none";
    std::string out;
    for (int i = 0; i < planner.selected_path->count(); ++i) {
        out += (i ? ", " : "") + TrackNetwork::itemName(planner.selected_path->itemAt(i));
        if (planner.selected_path->directions[static_cast<std::size_t>(i)]->isCrossed) out += "*";
    }
    return out;
}
// The queue of a switch as "<train>:<S|T>" entries (S straight, T taking the connecting track).
inline std::string describeQueue(const ConnectingTrack& sw) {
    std::string out;
    for (const auto& e : sw.subscription) {
        if (!out.empty()) out += " ";
        out += (e.train ? e.train->name() : std::string("none")) + (e.switched ? ":T" : ":S");
    }
    return out;
}
inline char aspectLetter(const SignalController* s) {
    if (!s) return '?';
    switch (s->actualState) {
        case SignalState::Red:
            return 'R';
        case SignalState::Yellow:
            return 'Y';
        case SignalState::Green:
            return 'G';
    }
    return '?';
}
