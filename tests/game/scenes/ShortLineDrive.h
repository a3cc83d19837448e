#pragma once
// The player's train driven on a short double-track line of two stations, in the real driving
// scene on the fake clock: West (stop point 300 running forward on "Up"), signals at 310 and 600, a
// crossover from "Up" at 650 to the parallel "Down" at 710, and East (stop point 1000 on "Down");
// a speed board at 400 (raw 60 forward, so 120 km/h) and buffer-stop boards 10 from each end. The
// locomotive starts at 302, its coaches behind it; the trip's only stop is East, so the path takes
// the crossover. Positions on both tracks count alike (the tracks are parallel).
// The train is driven by the speed itself: the power model is taken off once the levers show, so
// that the speed the test sets is the speed the train runs at, and positions are reached exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/data/Files.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/CoachClass.h"
#include "game/evaluation/EndController.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/evaluation/ScoreController.h"
#include "game/evaluation/TripEndHook.h"
#include "game/presentation/TextController.h"
#include "game/track/SignalController.h"
#include "tests/support/DrivingSceneFixture.h"
#include "tests/support/TempFolder.h"

namespace drivetest {

inline constexpr const char* kShortLine = R"({
  "format": 1, "id": 990, "name": "Short line",
  "stations": [{"id": 1, "name": "West"}, {"id": 2, "name": "East"}],
  "tracks": [
    {"name": "Up", "points": [[0, 0, 0], [0, 0, 800], [0, 0, 1600]]},
    {"name": "Down", "parallel": {"track": "Up", "from": 0, "to": 1600, "offset": 5}}
  ],
  "switches": [
    {"name": "Middle", "ends": [{"track": "Up", "at": 650, "enter": "forward"},
                                {"track": "Down", "at": 710, "enter": "backward"}]}FAR_SWITCH
  ],
  "platforms": [
    {"station": 1, "platform": 1, "track": "Up", "side": "left",
     "stops": [{"at": 100, "direction": "backward"}, {"at": 300, "direction": "forward"}]},
    {"station": 2, "platform": 1, "track": "Down", "side": "left",
     "stops": [{"at": 800, "direction": "backward"}, {"at": 1000, "direction": "forward"}]}
  ],
  "signals": [
    {"track": "Up", "at": 310, "direction": "forward"},
    {"track": "Up", "at": 600, "direction": "forward"}
  ],
  "boards": [
    {"track": "Up", "at": 10, "forward": 100, "backward": -10},
    {"track": "Up", "at": 400, "forward": 60, "backward": 100},
    {"track": "Up", "fromEnd": 10, "forward": -10, "backward": 100},
    {"track": "Down", "at": 10, "forward": 100, "backward": -10},
    {"track": "Down", "fromEnd": 10, "forward": -10, "backward": 100}
  ]
})";

// A straight track "Line" with a platform per station, 600 apart: stop points at 300, 900, ...
// running forward (100, 700, ... backward), the starting signal at 310, a limit of 80 km/h from
// 500 and a buffer-stop board 10 from each end.
inline std::string straightLine(const std::vector<int>& stations) {
    std::string names, platforms;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const std::string id = std::to_string(stations[i]);
        const auto at = [i](int first) { return std::to_string(first + 600 * static_cast<int>(i)); };
        names += std::string(i ? ", " : "") + R"({"id": )" + id + R"(, "name": "S)" + id + R"("})";
        platforms += std::string(i ? ",\n" : "") + R"(    {"station": )" + id +
                     R"(, "platform": 1, "track": "Line", "side": "left", "stops": [{"at": )" + at(100) +
                     R"(, "direction": "backward"}, {"at": )" + at(300) + R"(, "direction": "forward"}]})";
    }
    const std::string length = std::to_string(600 * static_cast<int>(stations.size()));
    return R"({"format": 1, "id": 990, "name": "Line", "stations": [)" + names + R"(],
  "tracks": [{"name": "Line", "points": [[0, 0, 0], [0, 0, )" +
           length + R"(]]}],
  "platforms": [
)" + platforms +
           R"(],
  "signals": [{"track": "Line", "at": 310, "direction": "forward"}],
  "boards": [{"track": "Line", "at": 10, "forward": 40, "backward": -10},
             {"track": "Line", "at": 500, "forward": 40, "backward": 40},
             {"track": "Line", "fromEnd": 10, "forward": -10, "backward": 40}]})";
}

// The driving scene on route files of the test's own (by route id, so that a change of route
// reloads the scene on the other file), with a doorless train whose levers are there but whose
// speed the test sets.
struct RouteFileDrive : drivetest::DrivingScene {
    testsupport::TempFolder routes;
    std::map<int, std::string> routeFiles;  // by GameData::route_id
    PlayerTrainManager* supervisor = nullptr;
    std::vector<int> penalties;   // PenaltyType values, in order
    std::vector<int> cards;       // message slots queued, in order
    std::vector<int> cardsTaken;  // message slots taken off, in order
    std::vector<int> tripEnds;    // end codes of the trip ends started

    RouteFileDrive() {
        world.registerScene(2, [this](engine::World& w) {
            scenesLoaded.push_back(2);
            const auto file = routeFiles.find(scenario->route_id);
            w.createObject("LoadRouteAssets")->addComponent<LoadRouteAssets>()->routeFile =
                file == routeFiles.end() ? routeFile : file->second;
        });
        // The built-in locomotive with its levers.
        builtIn(drivetest::kStarterElectric, "Test/LeverElectric",
                [](engine::World& w, engine::Object& root) {
                    engine::Object* body =
                        drivetest::makeVehicle(w, "EngineModel", 20.0f, CoachModel::Engine, &root);
                    w.createObject("DrivingController", body)->addComponent<DrivingController>();
                    testsupport::makeEnginePower(w, &root);
                });
        // Its coaches as goods wagons: a train without doors, so the stops wait for no door work.
        if (auto* wagons = catalogue->GetRecordFromID<CoachClass>(drivetest::kPassengerCoaches))
            wagons->coachType = CoachType::Goods;
    }

    void addRoute(int routeId, const std::string& json) {
        const std::string file = (routes.path() / ("route" + std::to_string(routeId) + ".json")).string();
        ASSERT_TRUE(engine::Files::writeAtomic(file, json).ok());
        routeFiles[routeId] = file;
    }

    // Runs until the driving scene has been opened again (by startDrive or a reload) and its
    // supervisor has the path to the next stop (the start platform's stop released), then takes
    // the power model off and notes the evaluation's calls.
    bool awaitDrive(int maxFrames = 60 * 60) {
        const std::size_t loads = scenesLoaded.size();
        const bool ok = world.runUntil(
            [&] {
                const PlayerTrainManager* s = Game::playerTrainManager.get();
                return scenesLoaded.size() > loads && s && s->instantiated &&
                       s->playerPathStatus == PlayerPathStatus::in_path;
            },
            maxFrames);
        if (!ok) return false;
        supervisor = Game::playerTrainManager.get();
        supervisor->powerCalculator = nullptr;
        record(RunEvaluationHook::calculatePenalty, penalties);
        record(RunEvaluationHook::messageQueue, cards);
        record(TripEndHook::messageQueue, cards);
        record(RunEvaluationHook::messageDequeue, cardsTaken);
        const auto routine = TripEndHook::endGameRoutine;
        TripEndHook::endGameRoutine = [this, routine](int code) {
            tripEnds.push_back(code);
            return routine(code);
        };
        return true;
    }
    // Opens the driving scene of the planned trip and waits for its drive.
    void startDrive() {
        world.loadScene(2);
        ASSERT_TRUE(awaitDrive()) << Game::failure;
    }

    // The calls of a hook are noted in `into`, then passed on.
    static void record(std::function<void(int)>& hook, std::vector<int>& into) {
        hook = [&into, next = hook](int v) {
            into.push_back(v);
            if (next) next(v);
        };
    }
    DrivingController* levers() const { return DrivingController::current(); }
    TextController* hud() const { return TextController::current(); }
    TrainController* train() const { return supervisor->trainController.get(); }
    float position() const { return train()->current_position; }
    // The signed distance the station check keeps to the stop point (positive short of it).
    float toStop() const { return supervisor->dist_to_trackitem[2]; }

    // Called after each frame of runTo (the frames it stands after included).
    std::function<void()> everyFrame;
    // The runs below end with the frame a trip end starts in, while the driving scene still stands.
    bool tripEnded() const { return !tripEnds.empty(); }
    // Runs at `speed` until the locomotive point reaches `at` on its track (in its travel
    // direction), slowing on the last stretch so that it ends within a hundredth; then stands.
    bool runTo(float at, float speed = 40.0f, int maxFrames = 60 * 600) {
        const bool forward = (train()->direction == Direction::forward);
        const auto left = [&] { return forward ? at - position() : position() - at; };
        const bool ok = world.runUntil(
            [&] {
                if (everyFrame) everyFrame();
                const float d = left();
                if (d <= 0.0f || tripEnded()) return true;
                PlayerTrainManager::speed = std::clamp(d * 8.0f, 0.2f, speed);
                return false;
            },
            maxFrames);
        PlayerTrainManager::speed = 0.0f;
        for (int i = 0; i < 2 && !tripEnded(); ++i) {
            world.runFrame();
            if (everyFrame) everyFrame();
        }
        return ok;
    }
    // Runs at a constant speed for a number of frames.
    void runAt(float speed, int frames) {
        for (int i = 0; i < frames && !tripEnded(); ++i) {
            PlayerTrainManager::speed = speed;
            world.runFrame();
        }
    }
    // Runs at a constant speed until something stops the train dead (false when nothing did).
    bool runUntilStopped(float speed, int maxFrames = 60 * 300) {
        for (int i = 0; i < maxFrames; ++i) {
            PlayerTrainManager::speed = speed;
            world.runFrame();
            if (PlayerTrainManager::speed == 0.0f || tripEnded()) return true;
        }
        PlayerTrainManager::speed = 0.0f;
        return false;
    }
    // The reverser, as its button works it.
    void reverse() {
        levers()->FwdRevBtnFunc(false, 0);
        world.runFrames(2);
    }
    static int count(const std::vector<int>& v, int x) {
        return static_cast<int>(std::count(v.begin(), v.end(), x));
    }
    // The item of a kind at a position of a track.
    TrackItem* itemAt(TrackItemType kind, float at, const std::string& trackName = "Up") const {
        for (const auto& track : TrackChangeTechController::trackManager->tracks)
            if (track && track->object().name == trackName)
                for (const auto& ref : track->track_items)
                    if (TrackItem* i = ref.get();
                        i && i->trackItemType == kind && std::fabs(i->track_position - at) < 0.5f)
                        return i;
        return nullptr;
    }
};

// The short line above, West to East.
struct ShortLineDrive : RouteFileDrive {
    // Set before SetUp: a second crossover beyond East (from "Down" at 1100 back to "Up").
    bool farSwitch = false;

    void SetUp() override {
        std::string route = kShortLine;
        route.replace(route.find("FAR_SWITCH"), std::string_view("FAR_SWITCH").size(),
                      farSwitch ? R"(,
    {"name": "Far", "ends": [{"track": "Down", "at": 1100, "enter": "forward"},
                             {"track": "Up", "at": 1160, "enter": "backward"}]})"
                                : "");
        addRoute(1, route);
        trip({1, 2}, drivetest::kStarterElectric, drivetest::kPassengerCoaches, 2);
        startDrive();
    }
};

}  // namespace drivetest
