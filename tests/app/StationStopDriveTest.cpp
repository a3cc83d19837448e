// The trip Aldenbrück - Kirchwald - Hohenfeld driven headless: a driver works the levers and the
// doors by their keys (stopping short of a red signal and at each stop point); the train stops at
// Kirchwald, is rated there and departs on its new path towards Hohenfeld. Behind the loading
// screen and at the stop the route loader streams the station scenery of the way ahead.
//
// The stop's timeline on the drive's fixed frame time: the accuracy 0.5 s after the stop, the
// timeliness 0.7 s, against Kirchwald's own timetable entry; once the door work is done the next
// platform is looked up and the path searched in that frame; the stop ends (its notification with
// false) 1 s after the path is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/DriveOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/cab/DoorScript.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/content/DynamicLoad.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/track/SignalController.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"
#include "tests/support/TempFolder.h"

TEST(StationStopDrive, StopsAtKirchwaldIsRatedAndDepartsTowardsHohenfeld) {
    // A first trip: the one-time hints show on the way, as on a new profile.
    testsupport::ProgramDrive program(
        false,
        [](app::DriveOptions& drive) {
            drive.from = 1;
            drive.to = 3;
        },
        true);
    engine::World& world = program.world;
    const engine::LogCapture& log = program.log;

    float stoppingDistance = 99.0f;
    int stopsSeen = 0;
    testsupport::KeyDriver driver(world);
    long long firstPassBuilt = -1, closed = -1;
    // The timeline of the stop at Kirchwald (game seconds; frames where it matters).
    struct {
        double stopped = -1, accuracy = -1, timeliness = -1, pathFound = -1, ended = -1;
        long long doorsDone = -1, lookedUp = -1;
        bool searching = false;
        std::size_t logSeen = 0;
    } at;
    bool subscribed = false;
    const bool departed = world.runUntil(
        [&] {
            driver.step();
            const double now = engine::Time::time();
            PlayerTrainManager* stopping = Game::playerTrainManager.get();
            if (!subscribed && stopping && stopping->stationStopController && stopping->pathFinder) {
                subscribed = true;
                stopping->stationStopController->StationStopEvent.subscribe([&](bool stopped) {
                    if (!stopped && at.stopped >= 0 && at.ended < 0) at.ended = engine::Time::time();
                });
                stopping->pathFinder->pathFoundEvent.subscribe([&] {
                    if (at.stopped >= 0 && at.pathFound < 0) at.pathFound = engine::Time::time();
                });
            }
            for (; at.logSeen < log.lines().size(); ++at.logSeen) {
                const std::string& text = log.lines()[at.logSeen].text;
                if (at.stopped < 0 && text.rfind("stopped at the platform", 0) == 0) at.stopped = now;
                if (at.stopped >= 0 && at.accuracy < 0 && text.rfind("stop accuracy", 0) == 0)
                    at.accuracy = now;
                if (at.stopped >= 0 && at.timeliness < 0 && text.rfind("stop timeliness", 0) == 0)
                    at.timeliness = now;
            }
            if (at.stopped >= 0 && at.doorsDone < 0 && DoorScript::taskHandled())
                at.doorsDone = engine::Time::frameCount();
            if (at.stopped >= 0 && at.lookedUp < 0 && stopping && stopping->trainController &&
                stopping->trainController->target_station == 3)
                at.lookedUp = engine::Time::frameCount();
            // The loading screen stays up until 8 s after the first scenery pass.
            const long long frame = engine::Time::frameCount();
            DynamicLoad* load = MainController::dynamicLoad.get();
            if (firstPassBuilt < 0 && log.contains("scenery: built Kirchwald")) {
                firstPassBuilt = frame;
                EXPECT_TRUE(load && load->isShowing());
            }
            if (closed < 0 && firstPassBuilt >= 0 && load && !load->isShowing()) closed = frame;
            PlayerTrainManager* supervisor = Game::playerTrainManager.get();
            if (StationStopController::stationStoppedCount > stopsSeen && supervisor &&
                supervisor->stationStopController) {
                stopsSeen = StationStopController::stationStoppedCount;
                if (stopsSeen == 1) stoppingDistance = supervisor->stationStopController->stoppingDistance;
            }
            const TrainController* train = supervisor ? supervisor->trainController.get() : nullptr;
            return stopsSeen == 1 && PlayerTrainManager::speed > 5.0f && train && train->target_station == 3;
        },
        60 * 60 * 20);
    std::printf("stopping distance at Kirchwald %.2f; stops %d\n", stoppingDistance, stopsSeen);
    for (const auto& line : log.lines())
        if (line.text.rfind("card ", 0) == 0 || line.text.rfind("stop ", 0) == 0 ||
            line.text.rfind("penalty", 0) == 0 || line.text.find("level") != std::string::npos)
            std::printf("  %s\n", line.text.c_str());
    ASSERT_TRUE(departed);
    world.runFrames(120);
    EXPECT_NEAR(static_cast<double>(closed - firstPassBuilt), 1 + 8 * 60, 2);
    // The first pass builds the start station and the first stop up to the detail level; the pass
    // at Kirchwald keeps Kirchwald's groups, destroys Aldenbrück's and builds Hohenfeld's and,
    // as the walk lists the station behind, Aldenbrück's again.
    std::string layers;
    for (int m = 0; m <= LoadRouteAssets::timeindex; ++m) layers += " " + std::to_string(m);
    std::vector<std::string> scenery;
    for (const auto& line : log.lines())
        if (line.text.rfind("scenery: ", 0) == 0) scenery.push_back(line.text);
    EXPECT_EQ(scenery, (std::vector<std::string>{
                           "scenery: built Aldenbrück (layers" + layers + ")",
                           "scenery: built Kirchwald (layers" + layers + ")",
                           "scenery: destroyed Aldenbrück (layers" + layers + ")",
                           "scenery: built Hohenfeld (layers" + layers + ")",
                           "scenery: built Aldenbrück (layers" + layers + ")",
                       }));
    EXPECT_EQ(StationStopController::stationStoppedCount, 1);
    EXPECT_LT(std::fabs(stoppingDistance), 30.0f);
    std::printf(
        "timeline: stopped %.3f s, accuracy +%.3f, timeliness +%.3f, doors done frame %lld, "
        "looked up frame %lld, path found +%.3f, stop ended +%.3f\n",
        at.stopped, at.accuracy - at.stopped, at.timeliness - at.stopped, at.doorsDone, at.lookedUp,
        at.pathFound - at.stopped, at.ended - at.stopped);
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(at.accuracy - at.stopped, 0.5, 1.5 * frame);
    EXPECT_NEAR(at.timeliness - at.stopped, 0.7, 1.5 * frame);
    ASSERT_GE(at.doorsDone, 0);
    EXPECT_LE(at.lookedUp - at.doorsDone, 1) << "the lookup waits for nothing but the doors";
    EXPECT_GE(at.lookedUp, at.doorsDone);
    ASSERT_GT(at.pathFound, 0.0);
    EXPECT_NEAR(at.ended - at.pathFound, 1.0, 1.5 * frame);
    EXPECT_EQ(StationStopController::timetableEntry, 1) << "Kirchwald's own entry";
    EXPECT_TRUE(log.contains("card 5: Reached Kirchwald"));
    EXPECT_TRUE(log.contains("stop accuracy"));
    EXPECT_TRUE(log.contains("stop timeliness"));
    EXPECT_EQ(Game::next_station_index, 2);
    ASSERT_TRUE(Game::gameData);
    EXPECT_EQ(Game::gameData->ScoreData[2], 0.0f);  // no penalty
}

// Kirchwald to Vilvaux changes route at Hohenfeld (route 2 on the device): the stop there reopens the
// driving scene through the scene switcher, with its loading screen, tip and progress, and the trip
// goes on on route 2.
TEST(StationStopDrive, AChangeOfRouteReopensTheDriveThroughTheLoadingScreen) {
    testsupport::TempFolder data;
    std::filesystem::create_directories(data.path() / "assets" / "routes");
    std::filesystem::copy_file(
        std::filesystem::path(VELMORA_BUILT_PACKAGES) / "routes" / "ostermeer_branch.assetBundles",
        data.path() / "assets" / "routes" / "ostermeer_branch.assetBundles");
    testsupport::ProgramDrive program(data.path(), false, [](app::DriveOptions& drive) {
        drive.from = 2;
        drive.to = 6;
    });
    engine::World& world = program.world;
    testsupport::KeyDriver driver(world);
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            return StationStopController::stationStoppedCount >= 1 && Game::gameData &&
                   Game::gameData->route_id == 2;
        },
        60 * 60 * 20));
    DynamicLoad* load = MainController::dynamicLoad.get();
    ASSERT_NE(load, nullptr);
    bool tip = false, full = false;
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.letGo();
            if (load->isShowing()) {
                tip = tip || (load->loadingDescription && !load->loadingDescription->text.empty());
                full = full || (load->progressPercent && load->progressPercent->text == "100%");
            }
            const PlayerTrainManager* s = Game::playerTrainManager.get();
            return tip && full && s && s->instantiated && !load->isShowing();
        },
        60 * 60));
    EXPECT_EQ(Game::gameData->route_id, 2);
    EXPECT_EQ(Game::gameData->stationid, (std::vector<int>{3, 6}));
}
