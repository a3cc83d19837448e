// The trip from Aldenbrück driven headless on a first-trip profile: at the start platform the
// player's train stands 8 before Signal001, which the test turns red with a computer-driven train
// held as the one the player waits for (as the reservations set it when that train holds the block
// ahead). The waiting-train overlay shows that train's card about 1 s after its card routine
// starts, closes when the signal turns yellow (message card 26) and the drive goes on to Kirchwald.
// The one-time hints show in order, each once; a second drive on the same profile shows none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/DriveOptions.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/presentation/CameraController.h"
#include "game/scenes/InputController.h"
#include "game/track/SignalController.h"
#include "game/trains/AITrainManager.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"
#include "tests/support/TempFolder.h"

namespace {

// The trip Aldenbrück - Hohenfeld on the profile in `data` as it stands (no hint marked seen for it).
struct Drive : testsupport::ProgramDrive {
    testsupport::KeyDriver driver{world};

    explicit Drive(const testsupport::TempFolder& data)
        : ProgramDrive(
              data.path(), false,
              [](app::DriveOptions& drive) {
                  drive.from = 1;
                  drive.to = 3;
              },
              true) {}

    // Drives on by the keys until `done`.
    bool until(const std::function<bool()>& done, float seconds) {
        return world.runUntil(
            [&] {
                driver.step();
                return done();
            },
            static_cast<int>(seconds * 60.0f));
    }
    std::vector<std::string> hints() const {
        const InputController* c = Game::inputController.get();
        std::vector<std::string> out;
        if (c && c->helpController)
            for (HelpType t : c->helpController->shown) out.emplace_back(engine::enumName(t));
        return out;
    }
};

RenderCamController* overlay() {
    InputController* c = Game::inputController.get();
    return c ? c->renderController.get() : nullptr;
}

}  // namespace

TEST(WaitingTrainDrive, CardAtTheRedSignalClosesOnYellowAndTheDriveGoesOnHintsOnce) {
    testsupport::TempFolder data;
    std::vector<std::string> firstHints;
    {
        Drive drive(data);
        // Standing at the start platform with the levers shown.
        ASSERT_TRUE(drive.until(
            [] {
                const DrivingController* c = DrivingController::current();
                return c && c->container && c->container->activeSelf() && overlay() &&
                       !Game::AITrains.empty();
            },
            60.0f));
        PlayerTrainManager* supervisor = Game::playerTrainManager.get();
        TrackItem* signalItem = supervisor->stored_track_item[3].get();
        ASSERT_NE(signalItem, nullptr);
        ASSERT_EQ(signalItem->object().name, "Signal001");
        auto* signal = signalItem->getComponent<SignalController>();
        TrainController* ahead = nullptr;
        for (const auto& t : Game::AITrains)
            if (t && !ahead && t->getComponent<AITrainManager>()) ahead = t->getComponent<TrainController>();
        ASSERT_NE(ahead, nullptr);
        // The block ahead is held: the signal shows red and the player waits for that train (set
        // again each frame, over the aspects the free block would give).
        auto hold = [&] {
            if (signal->state() != SignalState::Red) signal->changeSignalState(SignalState::Red, "");
            supervisor->pathFinder->dependantTrain = ahead;
        };
        hold();
        const double held = engine::Time::time();
        RenderCamController* o = overlay();
        double started = -1.0, opened = -1.0;
        ASSERT_TRUE(drive.until(
            [&] {
                hold();
                if (started < 0 && o->cardRoutines() > 0) started = engine::Time::time();
                if (o->isRenderCamActive) opened = engine::Time::time();
                return opened >= 0;
            },
            10.0f));
        ASSERT_EQ(o->allCards.size(), 1u);
        const TrainWaitCardData* card = o->allCards[0].get();
        std::printf("card: %s to %s, %s; held at %.2f s, card routine at %.2f s, open at %.2f s\n",
                    card->train->text.c_str(), card->station->text.c_str(), card->distance->text.c_str(),
                    held, started, opened);
        EXPECT_NEAR(opened - started, 1.0, 0.1);
        EXPECT_FALSE(card->train->text.empty());
        EXPECT_FALSE(DrivingController::current()->container->activeSelf())
            << "the levers hide under the overlay";
        // Ten seconds of waiting keep one card routine.
        ASSERT_FALSE(drive.until(
            [&] {
                hold();
                return o->cardRoutines() > 1 || !o->isRenderCamActive;
            },
            10.0f))
            << "signal " << static_cast<int>(signal->state()) << " status "
            << static_cast<int>(supervisor->playerPathStatus) << " at " << engine::Time::time();
        signal->changeSignalState(SignalState::Yellow, "");
        supervisor->pathFinder->dependantTrain = nullptr;
        const double cleared = engine::Time::time();
        ASSERT_TRUE(drive.until([&] { return !o->isRenderCamActive; }, 2.0f));
        const double closed = engine::Time::time();
        std::printf("signal yellow at %.2f s, overlay closed at %.2f s\n", cleared, closed);
        EXPECT_LE(closed - cleared, 1.6);
        ASSERT_TRUE(drive.until([] { return StationStopController::stationStoppedCount >= 1; }, 600.0f));
        EXPECT_TRUE(drive.log.contains("card 26: Your route is clear"));
        firstHints = drive.hints();
        std::string shown;
        for (const auto& h : firstHints) shown += " " + h;
        std::printf("hints on the first trip:%s\n", shown.c_str());
        EXPECT_TRUE(engine::Prefs::save().ok());
    }
    EXPECT_GE(firstHints.size(), 5u);
    EXPECT_EQ(firstHints.front(), "Door");
    std::vector<std::string> sorted = firstHints;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each hint once";
    {
        Drive again(data);
        ASSERT_TRUE(again.until([] { return StationStopController::stationStoppedCount >= 1; }, 600.0f));
        // A hint asked while another was on screen may still come; none shown already comes again.
        for (const auto& h : again.hints())
            EXPECT_EQ(std::find(firstHints.begin(), firstHints.end(), h), firstHints.end()) << h;
    }
}

// On a profile with one completed trip the hints of level 1 show, the camera hint among them (every
// change of the camera's views asks for it; one asked while the timetable hint is on screen waits for
// the next), and the drive on to Kirchwald goes on under them.
TEST(WaitingTrainDrive, ASecondTripShowsTheCameraHintAmongTheLevelOneHints) {
    testsupport::TempFolder data;
    Drive drive(data);
    ASSERT_TRUE(drive.world.runUntil([] { return MainController::playerdata != nullptr; }, 600));
    MainController::playerdata->simulationCompleted = 1;
    ASSERT_TRUE(drive.until([] { return StationStopController::stationStoppedCount >= 1; }, 600.0f));
    const std::vector<std::string> shown = drive.hints();
    std::string all;
    for (const auto& h : shown) all += " " + h;
    std::printf("hints on the second trip:%s\n", all.c_str());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Camera"), shown.end());
    const std::vector<std::string> levelOne = {"Time", "Switch", "SpeedLimit", "NextSpeedLimit", "Camera"};
    for (const auto& h : shown)
        EXPECT_NE(std::find(levelOne.begin(), levelOne.end(), h), levelOne.end()) << h;
}

// The block ahead of the start platform is held from the start: the overlay opens while the train
// still stands at the platform, and when the stop then releases the train the camera panel does not
// come up under the overlay.
TEST(WaitingTrainDrive, TheStopReleasedUnderTheOverlayLeavesTheCameraPanelDown) {
    testsupport::TempFolder data;
    Drive drive(data);
    TrainController* ahead = nullptr;
    ASSERT_TRUE(drive.until(
        [&] {
            for (const auto& t : Game::AITrains)
                if (t && !ahead && t->getComponent<AITrainManager>())
                    ahead = t->getComponent<TrainController>();
            return overlay() && ahead && Game::playerTrainManager &&
                   Game::playerTrainManager->stationStopController;
        },
        60.0f));
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    auto hold = [&] {
        TrackItem* item = supervisor->stored_track_item[3].get();
        if (auto* signal = item ? item->getComponent<SignalController>() : nullptr)
            if (signal->state() != SignalState::Red) signal->changeSignalState(SignalState::Red, "");
        if (supervisor->pathFinder) supervisor->pathFinder->dependantTrain = ahead;
    };
    RenderCamController* o = overlay();
    bool released = false;
    supervisor->stationStopController->StationStopEvent.subscribe(o, [&](bool stopped) {
        if (!stopped && o->isRenderCamActive) released = true;
    });
    ASSERT_TRUE(drive.until(
        [&] {
            hold();
            return released;
        },
        90.0f))
        << "the stop released the train under the overlay";
    hold();
    drive.world.runFrame();
    const CameraController* cameras = CameraController::current();
    ASSERT_TRUE(cameras && cameras->container);
    ASSERT_TRUE(o->isRenderCamActive);
    EXPECT_FALSE(cameras->container->enabled());
}
