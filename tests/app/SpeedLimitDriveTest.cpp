// Aldenbrück to Kirchwald with the throttle held open past the first speed board. The limit the
// display gives is the one of the board ahead: at the start the first board's (120, 149 mph), and
// once that board is passed the next one's (60, 74 mph), while the train still runs at well over
// it. So passing the board starts an overspeed: the speed readout turns red, the overspeed card
// shows and the penalty is counted once; when the key driver has braked under the limit the card
// goes and the readout is grey again.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/evaluation/MessageSystem.h"
#include "game/presentation/TextController.h"
#include "game/scenes/InputController.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

namespace {

constexpr int kOverspeedCard = 10;

std::string readout(TextTypes type) {
    const TextController* hud = TextController::current();
    const TextData* d = hud ? hud->slot(type) : nullptr;
    return d && d->value ? d->value->text : std::string();
}

bool speedIsRed() {
    const TextController* hud = TextController::current();
    const TextData* d = hud ? hud->slot(TextTypes::trainSpeed) : nullptr;
    return d && d->value && d->value->color == hud->gameUIred;
}

int overspeedPenalties(const engine::LogCapture& log) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.text.rfind("penalty Overspeed", 0) == 0;
    return n;
}

bool overspeedCardShows() {
    InputController* controllers = Game::inputController.get();
    MessageSystem* messages = controllers ? controllers->messageSystem.get() : nullptr;
    return messages && messages->isShowing(kOverspeedCard);
}

}  // namespace

TEST(SpeedLimitDrive, PassingABoardAtSpeedBringsTheNextBoardsLimitAndAnOverspeed) {
    engine::LogCapture log;
    testsupport::ProgramDrive program(false, [](app::DriveOptions& drive) {
        drive.from = 1;
        drive.to = 2;
    });
    engine::World& world = program.world;
    testsupport::KeyDriver driver(world);
    engine::Input& input = engine::Input::of(world);

    // The key driver opens and closes the doors; once the levers show the throttle is held open.
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            const DrivingController* controls = DrivingController::current();
            return controls && controls->container && controls->container->activeSelf() &&
                   PlayerTrainManager::speed == 0.0f && Game::playerTrainManager &&
                   Game::playerTrainManager->speedlimit_item;
        },
        60 * 60));
    world.runFrames(60);  // the doors closed and boarding over
    PlayerTrainManager& supervisor = *Game::playerTrainManager;
    EXPECT_EQ(readout(TextTypes::speedLimit), "149");
    const TrackItem* first = supervisor.speedlimit_item.get();
    driver.letGo();
    input.pressKey(engine::Key::W);
    ASSERT_TRUE(world.runUntil([&] { return supervisor.speedlimit_item.get() != first; }, 60 * 120))
        << "the first board is passed";
    const float passedAt = PlayerTrainManager::speed * supervisor.speed_unitRange;
    EXPECT_GT(passedAt, 74.0f + 5.0f);
    EXPECT_FALSE(speedIsRed()) << "under the first board's limit";
    EXPECT_EQ(readout(TextTypes::speedLimit), "74") << "the limit of the board now ahead";

    // The overspeed check runs every half second.
    ASSERT_TRUE(world.runUntil([&] { return overspeedCardShows(); }, 60)) << "the overspeed card";
    EXPECT_TRUE(speedIsRed());
    EXPECT_TRUE(supervisor.overspeeding);
    EXPECT_EQ(overspeedPenalties(log), 1);

    // The key driver keeps to the limit the display gives: it brakes, the overspeed ends.
    input.releaseKey(engine::Key::W);
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            return !supervisor.overspeeding;
        },
        60 * 60));
    EXPECT_LT(PlayerTrainManager::speed * supervisor.speed_unitRange, 74.0f);
    EXPECT_FALSE(speedIsRed());
    world.runFrames(2);
    EXPECT_FALSE(overspeedCardShows());
    EXPECT_EQ(overspeedPenalties(log), 1) << "one penalty for the one overspeed";
}
