// A drive into the evening storm, played by its keys: route 1 from Aldenbrück to Kirchwald under
// a thunderstorm from 18.9 h. The lightning flashes, the night lights come on at the first clock
// step past 19, the switches clatter, at most two coaches play their rolling sound at once, and
// the stop at Kirchwald ends the trip as in fair weather.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/DriveOptions.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/presentation/Lightning.h"
#include "game/presentation/WeatherInitialiser.h"
#include "game/scenes/InputController.h"
#include "game/trains/TrainSoundManager.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

TEST(WeatherDrive, AThunderstormDriveIntoTheNightStopsAtKirchwald) {
    testsupport::resetAllRegistries();
    testsupport::TempFolder data;
    engine::World world;
    engine::Paths::setPersistentData(data.path());
    app::Options options;
    options.headless = true;
    app::DriveOptions drive;
    drive.enabled = true;
    drive.from = 1;
    drive.to = 2;
    drive.weather = static_cast<int>(Weather::Thunderstorm);
    drive.hour = 18.9f;
    app::registerComponentTypes();
    app::registerScenes(world, options);
    app::startDrive(world, drive, options);
    engine::LogCapture log;
    world.loadScene(0);

    testsupport::KeyDriver driver(world);
    float nightAt = -1.0f;
    const bool ended = world.runUntil(
        [&] {
            if (MainController::endResult != 22) {
                driver.step();
            } else {
                driver.letGo();
            }
            const InputController* controllers = Game::inputController.get();
            const WeatherInitialiser* weather = controllers ? controllers->weatherInitialiser.get() : nullptr;
            if (weather && nightAt < 0.0f && weather->nightLightsOn()) nightAt = weather->timeOfDay;
            return MainController::endResult == 22;
        },
        60 * 60 * 20);
    const PlayerTrainManager* player = Game::playerTrainManager.get();
    const TrainSoundManager* sound = player ? player->soundManager.get() : nullptr;
    const InputController* controllers = Game::inputController.get();
    const WeatherInitialiser* weather = controllers ? controllers->weatherInitialiser.get() : nullptr;
    ASSERT_TRUE(ended);
    ASSERT_TRUE(sound && weather);
    const Lightning* lightning = weather->lightingController->thunderLight->getComponent<Lightning>();
    ASSERT_NE(lightning, nullptr);
    const int mostCoaches = sound->mostCoachesActive();
    std::printf(
        "clatters played %d, most coach sounds at once %d, night lights on at clock %.2f, "
        "lightning flashes %d\n",
        sound->clattersPlayed(), mostCoaches, nightAt, lightning->flashes);
    EXPECT_GT(sound->clattersPlayed(), 0);
    EXPECT_GE(mostCoaches, 1);
    EXPECT_LE(mostCoaches, 2);
    // The clock steps by 0.01 h from 18.9: 19.0 leaves the lights off, the next step turns them on.
    EXPECT_EQ(nightAt, 19.01f);
    EXPECT_GT(lightning->flashes, 0);
    EXPECT_EQ(StationStopController::stationStoppedCount, 1);
    EXPECT_TRUE(log.contains("card 5: Reached Kirchwald"));
    ASSERT_TRUE(Game::gameData);
    EXPECT_EQ(Game::gameData->ScoreData[2], 0.0f);  // no penalty
    testsupport::resetAllRegistries();
}
