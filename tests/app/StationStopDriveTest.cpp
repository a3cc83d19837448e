// The trip Aldenbrück - Kirchwald - Hohenfeld driven headless: a driver works the levers from the
// supervisor's distances (stopping short of a red signal and at each stop point); the train stops
// at Kirchwald, is rated there and departs on its new path towards Hohenfeld. Behind the loading
// screen and at the stop the route loader streams the station scenery of the way ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DriveOptions.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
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
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace {

// Lever counts for the next frame: the speed that still stops at the nearest target, kept by
// throttle and brake.
void driveLevers(PlayerTrainManager& supervisor, DrivingController& controls) {
    float target = supervisor.StationChangeActivitiesCheck ? supervisor.dist_to_trackitem[2] : 15000.0f;
    if (TrackItem* signal = supervisor.stored_track_item[3].get())
        if (const auto* s = signal->getComponent<SignalController>(); s && s->state() == SignalState::Red)
            target = std::min(target, supervisor.dist_to_trackitem[3] - 12.0f);
    const float wanted = std::min(50.0f, std::sqrt(std::max(target - 2.0f, 0.0f) * 25.0f));
    const float v = PlayerTrainManager::speed;
    if (target < 2.0f || v > wanted + 1.0f) {
        controls.setThrottle(0.0f);
        controls.setBrake(target < 2.0f ? 100.0f : std::clamp((v - wanted) * 12.0f, 15.0f, 100.0f));
    } else if (v < wanted - 2.0f) {
        controls.setThrottle(45.0f);
        controls.setBrake(1.0f);
    } else {
        controls.setThrottle(0.0f);
        controls.setBrake(1.0f);
    }
}

}  // namespace

TEST(StationStopDrive, StopsAtKirchwaldIsRatedAndDepartsTowardsHohenfeld) {
    testsupport::resetAllRegistries();
    testsupport::TempFolder data;
    engine::World world;
    engine::Paths::setPersistentData(data.path());
    app::Options options;
    options.headless = true;
    app::DriveOptions drive;
    drive.enabled = true;
    drive.from = 1;
    drive.to = 3;
    app::registerComponentTypes();
    app::registerScenes(world, options);
    app::startDrive(world, drive, options);
    engine::LogCapture log;
    world.loadScene(0);

    float stoppingDistance = 99.0f;
    int stopsSeen = 0;
    long long firstPassBuilt = -1, closed = -1;
    const bool departed = world.runUntil(
        [&] {
            // The loading screen stays up until 8 s after the first scenery pass.
            const long long frame = engine::Time::frameCount();
            DynamicLoad* load = MainController::dynamicLoad.get();
            if (firstPassBuilt < 0 && log.contains("scenery: built Kirchwald")) {
                firstPassBuilt = frame;
                EXPECT_TRUE(load && load->isShowing());
            }
            if (closed < 0 && firstPassBuilt >= 0 && load && !load->isShowing()) closed = frame;
            PlayerTrainManager* supervisor = Game::playerTrainManager.get();
            DrivingController* controls = DrivingController::current();
            if (supervisor && controls && controls->container && controls->container->activeSelf())
                driveLevers(*supervisor, *controls);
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
    EXPECT_TRUE(log.contains("card 5: Reached Kirchwald"));
    EXPECT_TRUE(log.contains("stop accuracy"));
    EXPECT_TRUE(log.contains("stop timeliness"));
    EXPECT_EQ(Game::next_station_index, 2);
    ASSERT_TRUE(Game::gameData);
    EXPECT_EQ(Game::gameData->ScoreData[2], 0.0f);  // no penalty
    testsupport::resetAllRegistries();
}
