// When the heads-up display, its clock readout and the game clock show and run, by the events of
// the running drive: the station stop's notification, the pause by Escape (and its resume in each
// state of the train: ready to drive, its stop's door work pending, no path) and the trip's climax.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/cab/DoorScript.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/Game.h"
#include "game/core/TimeData.h"
#include "game/evaluation/EndController.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/presentation/TextController.h"
#include "game/scenes/InputController.h"
#include "game/trains/TrainPathFinder.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

namespace {

struct Shown {
    bool display, clockReadout, clockRuns;
    bool operator==(const Shown&) const = default;
};

std::string describe(const Shown& s) {
    return std::string("display ") + (s.display ? "shown" : "hidden") + ", clock readout " +
           (s.clockReadout ? "shown" : "hidden") + ", clock " + (s.clockRuns ? "runs" : "stopped");
}

}  // namespace

TEST(HudVisibility, TheDisplayAndTheClockFollowTheDrivesEvents) {
    testsupport::ProgramDrive program(false);
    engine::World& world = program.world;
    // Ready to drive: the start platform's stop and its door work are over and the display shows.
    testsupport::KeyDriver driver(world);
    ASSERT_TRUE(world.runUntil(
        [&] {
            driver.step();
            const TextController* hud = TextController::current();
            return hud && hud->container && hud->container->enabled();
        },
        60 * 60));
    driver.letGo();
    TextController* hud = TextController::current();
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    ASSERT_TRUE(supervisor && supervisor->stationStopController && Game::gameTimeData);
    TrainPathFinder* planner = Game::player->getComponent<TrainPathFinder>();
    ASSERT_TRUE(planner);
    const PathCompletionState path = planner->completion_state;
    DoorScript* doors = DoorScript::current();
    ASSERT_TRUE(doors) << "the default drive's train has coaches with doors";

    auto now = [&] {
        return Shown{hud->container->enabled(), hud->isShown(TextTypes::time), Game::gameTimeData->isTimer};
    };
    auto escape = [&] {
        engine::Input::of(world).pressKey(engine::Key::Escape);
        world.runFrame();
        engine::Input::of(world).releaseKey(engine::Key::Escape);
        world.runFrame();
    };
    auto stopEvent = [&](bool stopped) {
        supervisor->stationStopController->StationStopEvent.raise(stopped);
    };
    auto noPath = [&] { planner->completion_state = PathCompletionState::no_path; };
    auto doorWork = [&] { doors->DoorTaskHandled = false; };
    auto nothing = [] {};

    struct Row {
        const char* event;
        std::function<void()> before;  // the train's state, then the event
        std::function<void()> event_;
        Shown expected;
    };
    const std::vector<Row> rows = {
        {"station stop begins", nothing, [&] { stopEvent(true); }, {false, true, true}},
        {"station stop ends, ready to drive", nothing, [&] { stopEvent(false); }, {true, true, true}},
        {"station stop ends, no path", noPath, [&] { stopEvent(false); }, {false, true, true}},
        {"station stop ends, door work pending", doorWork, [&] { stopEvent(false); }, {false, true, true}},
        {"pause", nothing, escape, {false, false, false}},
        {"resume, ready to drive", escape, escape, {true, true, true}},
        {"resume, door work pending",
         [&] {
             escape();
             doorWork();
         },
         escape,
         {false, true, true}},
        {"resume, no path",
         [&] {
             escape();
             noPath();
         },
         escape,
         {false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        row.before();
        row.event_();
        EXPECT_EQ(now(), row.expected) << describe(now());
        // Back to driving: the path and the doors as they were, then a pause and its resume.
        planner->completion_state = path;
        doors->DoorTaskHandled = true;
        if (!PauseMenuManager::current()->is_pause) escape();
        escape();
        ASSERT_EQ(now(), (Shown{true, true, true})) << describe(now());
    }

    // The trip's climax hides the display and the clock readout; the clock runs on.
    EndController* end = Game::inputController->endController.get();
    ASSERT_TRUE(end);
    end->climaxEvent.raise(true);
    EXPECT_EQ(now(), (Shown{false, false, true})) << describe(now());
}
