// Whole trips driven headless the way a player does, by keys through engine::Input: a driver holds
// W/S and Up/Down to reach the lever counts that stop at the next target (a red signal, then each
// stop point) and works the doors with O at each stop. The trip ends at its last stop, the debriefing opens,
// Enter goes through its stages and the main-menu button back to the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DriveOptions.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/input/Input.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/SaveTextFile.h"
#include "game/evaluation/DebriefController.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/track/SignalController.h"
#include "tests/app/TrafficLog.h"
#include "tests/support/HintsSeen.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"
#include "tests/support/Registries.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

struct KeyDrive : testsupport::ProgramDrive {
    testsupport::KeyDriver driver{world};

    KeyDrive(int from, int to)
        : ProgramDrive(false, [from, to](app::DriveOptions& drive) {
              drive.from = from;
              drive.to = to;
          }) {}

    // Drives until the debriefing opens (the driver lets go of every key once the trip ends).
    bool untilDebriefing(int maxFrames = 60 * 60 * 20) {
        return world.runUntil(
            [&] {
                if (MainController::endResult != 22) {
                    driver.step();
                } else {
                    driver.letGo();
                }
                return world.activeScene() == 3 && DebriefController::dbControl;
            },
            maxFrames);
    }

    void tap(engine::Key key) {
        engine::Input::of(world).pressKey(key);
        world.runFrame();
        engine::Input::of(world).releaseKey(key);
        world.runFrames(2);
    }

    void print(const char* prefix) const {
        for (const auto& line : log.lines())
            if (line.text.rfind(prefix, 0) == 0) std::printf("  %s\n", line.text.c_str());
    }
};

}  // namespace

TEST(TripEndDrive, AldenbrueckToHohenfeldEndsCompletedAtTheLastStop) {
    KeyDrive drive(1, 3);
    ASSERT_TRUE(drive.untilDebriefing());
    drive.print("stop ");
    EXPECT_EQ(MainController::endResult, 22);
    EXPECT_EQ(StationStopController::stationStoppedCount, 2);
    EXPECT_TRUE(drive.log.contains("card 5: Reached Hohenfeld"));
    EXPECT_TRUE(drive.log.contains("card 22"));
    ASSERT_TRUE(Game::gameData);
    EXPECT_EQ(Game::gameData->ScoreData[2], 0.0f);
    // The timetable's running times are clock minutes: a train driven near line speed is not rated
    // hours late.
    EXPECT_GT(Game::gameData->scoreRecords.at(1).collectiveScore, 0.0f);
}

// Kirchwald is the last stop: the trip ends completed, the debriefing shows the scores kept at the
// trip end, Enter goes through the three stages and the main-menu button back to the menus, and the
// profile read back from its file holds the trip's rewards.
TEST(TripEndDrive, ADebriefingAfterTheTripLeadsThroughItsStagesBackToTheMenus) {
    KeyDrive drive(1, 2);
    PlayerData before;
    bool seenProfile = false;
    ASSERT_TRUE(drive.world.runUntil(
        [&] {
            if (!seenProfile && MainController::playerdata && Game::player) {
                before = *MainController::playerdata;
                seenProfile = true;
            }
            return Game::player != nullptr;
        },
        60 * 30));
    ASSERT_TRUE(drive.untilDebriefing());
    EXPECT_EQ(MainController::endResult, 22);
    DebriefingScreenController* frame = DebriefController::dbControl.get();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->resultText->text, "TRIP COMPLETED");
    drive.world.runFrames(120);  // the summary and the four circles
    EXPECT_TRUE(drive.log.contains("and arrived at Kirchwald. The duration of travel was"));
    EXPECT_TRUE(drive.log.contains(" minutes. The train made 1 out of the total 1 stops."));
    const float accuracy = Game::gameData->scoreRecords.at(0).collectiveScore;
    EXPECT_GT(accuracy, 80.0f);
    EXPECT_EQ(frame->totalScore, std::trunc(accuracy) +
                                     std::trunc(Game::gameData->scoreRecords[1].collectiveScore) +
                                     std::trunc(Game::gameData->scoreRecords[3].collectiveScore));

    drive.tap(engine::Key::Return);  // stage 2: the rewards reach the profile at once
    drive.world.runFrames(300);
    const PlayerData& after = *MainController::playerdata;
    ASSERT_TRUE(MainController::playerDetails);
    EXPECT_EQ(after.availableCredits,
              before.availableCredits + static_cast<int>(MainController::playerDetails->finalCredits));
    EXPECT_GT(after.availableGems, before.availableGems);
    EXPECT_TRUE(after.playerXp != before.playerXp || after.driverLevel > before.driverLevel);
    drive.print("debriefing: ");

    // Next (stage 3) when there are suggestions, then the main-menu button; Enter presses whichever shows.
    drive.tap(engine::Key::Return);
    drive.world.runFrames(60);
    if (drive.world.activeScene() == 3) drive.tap(engine::Key::Return);
    ASSERT_TRUE(drive.world.runUntil([&] { return drive.world.activeScene() == 1; }, 60 * 5));
    auto saved = SaveTextFile::LoadData<PlayerData>("PlayerData");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->availableCredits, after.availableCredits);
    EXPECT_EQ(saved->availableGems, after.availableGems);
    EXPECT_EQ(saved->driverLevel, after.driverLevel);
    EXPECT_EQ(saved->playerXp, after.playerXp);
}

// The default drive, route 1 from Aldenbrück to the terminus Belcourt. A computer train that ends
// its run at Belcourt's other platform turns there; it neither holds the player's train off the
// free platform nor leaves towards it while the player holds the line. The computer trains keep
// running through the trip: each departs again and again, and a wait ends once the player's train,
// which held them at the start, has gone on.
TEST(TripEndDrive, TheDefaultDriveEndsCompletedAtTheTerminus) {
    KeyDrive drive(0, 0);
    ASSERT_TRUE(drive.untilDebriefing(60 * 60 * 80));
    drive.print("stop ");
    traffictest::TrafficLog traffic;
    traffic.read(drive.log);
    ASSERT_EQ(traffic.trains.size(), 2u) << "two computer trains on route 1";
    for (const auto& [name, train] : traffic.trains) {
        std::printf("  %s: %d departures\n", name.c_str(), train.departures);
        EXPECT_GE(train.departures, 4) << name;
    }
    EXPECT_TRUE(drive.log.contains(": held by the player's train"))
        << "the computer train at the start platform";
    EXPECT_TRUE(drive.log.contains(" goes on after "));
    EXPECT_EQ(MainController::endResult, 22);
    EXPECT_TRUE(drive.log.contains("card 5: Reached Belcourt"));
    EXPECT_FALSE(drive.log.contains("card 2: ")) << "a signal was passed at red";
    EXPECT_EQ(StationStopController::stationStoppedCount, 4);
    const double tripSeconds = drive.world.time().time;

    // The profile read back from its file holds the distance and the top speed the supervisor fed
    // it (saved when the debriefing's second stage opens).
    const int milesBefore = MainController::playerdata ? MainController::playerdata->milesDriven : -1;
    drive.tap(engine::Key::Return);
    drive.world.runFrames(120);
    auto saved = SaveTextFile::LoadData<PlayerData>("PlayerData");
    ASSERT_TRUE(saved);
    std::printf("  profile: %d driven, top speed %d (trip top speed %d)\n", saved->milesDriven,
                saved->topSpeed, PlayerTrainManager::speedData);
    EXPECT_EQ(saved->milesDriven, milesBefore);
    EXPECT_GT(saved->milesDriven, 15000) << "four legs of 3,000 to 6,000 units";
    EXPECT_EQ(saved->topSpeed, PlayerTrainManager::speedData);
    EXPECT_GT(saved->topSpeed, 40);

    // The keys the driver played, replayed by the program itself: the same stops, to the same
    // stopping distances, and the same trip end and debriefing.
    testsupport::TempFolder replay;
    const std::string script = (replay.path() / "drive.keys").string();
    ASSERT_TRUE(engine::Files::writeAtomic(script, drive.driver.script()));
    testsupport::markHintsSeen(replay.path());  // as the driven profile
    const int minutes = static_cast<int>(tripSeconds / 60.0) + 1;
    const auto run = testsupport::runProgram(
        VELMORA_PROGRAM, {"--headless", "--drive", "--input", script, "--minutes", std::to_string(minutes),
                          "--data-dir", replay.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    for (const auto& line : drive.log.lines()) {
        if (line.text.rfind("stop accuracy: ", 0) == 0 || line.text.rfind("debriefing: TRIP", 0) == 0) {
            EXPECT_NE(run.output.find(line.text), std::string::npos) << line.text;
        }
    }
    EXPECT_NE(run.output.find("card 22: Simulation completed"), std::string::npos)
        << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
}

// The trip's experience comes from the trip values the scores kept: the penalty sum as it stands (the
// scenario record's copy holds a third of it, for a reload in mid-trip) and the comfort as shown. The
// doors left open at the start platform close by themselves as the train moves off, for a penalty.
TEST(TripEndDrive, TheExperienceOfATripWithAPenaltyFollowsItsScores) {
    KeyDrive drive(1, 2);
    drive.driver.closeDoors = [] { return StationStopController::stationStoppedCount > 0; };
    ASSERT_TRUE(drive.untilDebriefing());
    ASSERT_TRUE(Game::gameData && MainController::playerDetails && MainController::playerdata);
    const auto& records = Game::gameData->scoreRecords;
    ASSERT_EQ(records.size(), 4u);
    const float penalty = records[2].collectiveScore;
    ASSERT_GT(penalty, 0.0f) << "the doors left open at the start cost a penalty";
    const float others = records[0].collectiveScore + records[1].collectiveScore + records[3].collectiveScore;
    float a = others / 3.0f - 0.7f * (penalty / 3.0f);
    if (a < 20.0f) a = 20.0f;
    const PlayerDetails& rules = *MainController::playerDetails;
    const float da = rules.totalDistance / 1000.0f * a;
    const float expected =
        da + static_cast<float>(std::trunc(static_cast<double>(da) * 0.5)) +
        static_cast<float>(Game::gameData->tripStops * MainController::playerdata->driverLevel * 5);
    std::printf("  penalty %.1f, others %.1f, distance %.0f: experience %.2f\n", penalty, others,
                rules.totalDistance, rules.finalXp);
    EXPECT_FLOAT_EQ(rules.finalXp, expected);
}

// Once the trip ends the drive can no longer be paused and the camera panel goes: Esc a moment after
// the end (developer key Z) leaves the one second before the debriefing running.
TEST(TripEndDrive, AfterTheEndEscNoLongerPausesAndTheCameraPanelHides) {
    KeyDrive drive(1, 2);
    drive.world.setDeveloper(true);
    ASSERT_TRUE(drive.world.runUntil(
        [&] {
            drive.driver.step();
            return PlayerTrainManager::speed > 5.0f;
        },
        60 * 60 * 3));
    drive.driver.letGo();
    CameraController* cameras = CameraController::current();
    ASSERT_TRUE(cameras && cameras->container);
    ASSERT_TRUE(cameras->container->enabled());
    drive.tap(engine::Key::Z);
    ASSERT_EQ(MainController::endResult, 22);
    EXPECT_FALSE(cameras->container->enabled());
    PauseMenuManager* pause = PauseMenuManager::current();
    ASSERT_TRUE(pause && pause->pause_btn);
    EXPECT_FALSE(pause->pause_btn->object().activeSelf());
    drive.world.runFrames(17);
    drive.tap(engine::Key::Escape);
    EXPECT_FALSE(pause->is_pause);
    EXPECT_TRUE(drive.world.runUntil([&] { return drive.world.activeScene() == 3; }, 60 * 3));
}
