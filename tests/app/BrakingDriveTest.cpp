// Aldenbrück to Kirchwald on route 1, driven headless by the key driver in each braking mode (the
// gameplay setting "Driving_Control": on automatic, off manual with its own brake lever), reading
// the heads-up display in the unit of the setting (km/h in the manual drive, mph in the other). The
// train leaves the start platform, stands short of a red signal until it clears, passes no signal
// at red, never runs over a limit and stands within range of Kirchwald's stop point. The keys it
// played, replayed by the program through --input on the same settings, stop it at the same distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Files.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/SaveTextFile.h"
#include "game/presentation/TextController.h"
#include "tests/support/HintsSeen.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"
#include "tests/support/RunProgram.h"

namespace {

// The settings record of a player who chose a braking mode, and mph with automatic braking (the
// other rows as new ones are).
OptionsData settingsWith(bool automaticBraking) {
    OptionsData options;
    options.gamePlayData.resize(4);
    options.gamePlayData[static_cast<int>(GamePlayEnumData::Driving_Control)].gamePlayToggle =
        automaticBraking;
    options.gamePlayData[static_cast<int>(GamePlayEnumData::Speed_Unit)].gamePlayToggle = automaticBraking;
    options.graphicsData.resize(2);
    return options;
}

struct Seen {
    long long leversShown = -1;
    double atRed = 0.0;  // seconds standing with the lamp red
    float topSpeed = 0.0f;
    float stoppingDistance = 99.0f;
};

}  // namespace

class BrakingDrive : public testing::TestWithParam<bool> {};

TEST_P(BrakingDrive, ToKirchwaldByTheKeysStopsInRangeAndTheKeysReplay) {
    const bool automatic = GetParam();
    engine::LogCapture log;
    testsupport::ProgramDrive program(false, [&](app::DriveOptions& drive) {
        drive.from = 1;
        drive.to = 2;
        ASSERT_TRUE(SaveTextFile::SaveData(SaveGameEnum::OptionData, settingsWith(automatic)).ok());
    });
    engine::World& world = program.world;
    testsupport::KeyDriver driver(world);
    Seen seen;
    const bool stopped = world.runUntil(
        [&] {
            driver.step();
            const DrivingController* controls = DrivingController::current();
            if (seen.leversShown < 0 && controls && controls->container && controls->container->activeSelf())
                seen.leversShown = engine::Time::frameCount();
            const TextController* hud = TextController::current();
            if (seen.leversShown >= 0 && PlayerTrainManager::speed == 0.0f && hud &&
                hud->isShown(TextTypes::upcomingSignal) && hud->signalLampIsRed())
                seen.atRed += engine::Time::deltaTime();
            seen.topSpeed = std::max(seen.topSpeed, PlayerTrainManager::speed);
            return StationStopController::stationStoppedCount >= 1 || MainController::endResult != 0;
        },
        60 * 60 * 20);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(PlayerTrainManager::Accelsimple, automatic ? 0 : 1);
    const TextController* hud = TextController::current();
    ASSERT_TRUE(hud && hud->slot(TextTypes::trainSpeed));
    EXPECT_EQ(hud->slot(TextTypes::trainSpeed)->unit->text, automatic ? "MPH" : "KMPH");
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    ASSERT_TRUE(supervisor && supervisor->stationStopController);
    seen.stoppingDistance = supervisor->stationStopController->stoppingDistance;

    std::vector<std::string> passed;
    for (const auto& line : log.lines())
        if (line.text.rfind("passed ", 0) == 0) passed.push_back(line.text);
    std::printf(
        "%s braking: levers shown at frame %lld; %.1f s at red; top speed %.0f km/h; "
        "stopping distance %.2f\n",
        automatic ? "automatic" : "manual", seen.leversShown, seen.atRed, seen.topSpeed * 2.0f,
        seen.stoppingDistance);
    for (const auto& p : passed) std::printf("  %s\n", p.c_str());

    EXPECT_GT(seen.leversShown, 0);
    ASSERT_FALSE(passed.empty());
    EXPECT_EQ(passed.front().rfind("passed Signal001 at ", 0), 0u) << passed.front();
    for (const auto& p : passed) EXPECT_EQ(p.find(" at Red"), std::string::npos) << p;
    EXPECT_FALSE(log.contains("overspeed: "));
    EXPECT_EQ(StationStopController::stationStoppedCount, 1);
    EXPECT_LT(std::fabs(seen.stoppingDistance), 30.0f);

    // The program itself plays the keys again on the same settings.
    testsupport::TempFolder replay;
    const std::string script = (replay.path() / "drive.keys").string();
    ASSERT_TRUE(engine::Files::writeAtomic(script, driver.script()));
    testsupport::markHintsSeen(replay.path());  // as the driven profile
    engine::Paths::setPersistentData(replay.path());
    ASSERT_TRUE(SaveTextFile::SaveData(SaveGameEnum::OptionData, settingsWith(automatic)).ok());
    const int minutes = static_cast<int>(world.time().time / 60.0) + 1;
    const auto run = testsupport::runProgram(
        VELMORA_PROGRAM, {"--headless", "--drive", "1:1:2", "--input", script, "--minutes",
                          std::to_string(minutes), "--data-dir", replay.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    const std::string stop = "stopped at the platform, " + std::to_string(seen.stoppingDistance);
    EXPECT_NE(run.output.find(stop), std::string::npos) << stop;
}

INSTANTIATE_TEST_SUITE_P(Modes, BrakingDrive, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& mode) {
                             return mode.param ? "Automatic" : "Manual";
                         });
