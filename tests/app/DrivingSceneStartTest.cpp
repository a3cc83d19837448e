// What the driving scene's start-up settles by the locomotive's job and the game mode, in the
// program's drives: only a passenger locomotive holds the cab canvas back for the opening
// pantograph raise; the doors' task counts as handled once the scene is initialised; the objectives
// panel's canvas is on in a career drive only.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/cab/DoorScript.h"
#include "game/core/AllAssetManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/evaluation/TaskController.h"
#include "game/scenes/InputController.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

TEST(DrivingSceneStart, ThePantographWaitDoorTaskAndObjectivesCanvasFollowTheJobAndMode) {
    struct Case {
        const char* name;
        JobType job;
        bool career;
        bool pantographWait;
    };
    const Case cases[] = {
        {"passenger, free drive", JobType::Passenger, false, true},
        {"goods, free drive", JobType::Goods, false, false},
        {"shunting, free drive", JobType::Shunting, false, false},
        {"mixed, career", JobType::Mixed, true, false},
        {"passenger, career", JobType::Passenger, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ProgramDrive program(false, [&](app::DriveOptions& drive) {
            drive.career = c.career;
            drive.to = 2;
        });
        engine::World& world = program.world;
        // The starter locomotive's catalogue entry given the case's job before the drive begins.
        ASSERT_TRUE(world.runUntil([] { return MainController::allAssetManager.get() != nullptr; }, 600));
        auto* locomotive = MainController::allAssetManager->GetRecordFromID<EngineClass>(1001);
        ASSERT_NE(locomotive, nullptr);
        locomotive->jobType = c.job;
        InputController* scene = nullptr;
        ASSERT_TRUE(world.runUntil(
            [&] {
                scene = Game::inputController.get();
                return scene && scene->everythingInitialised;
            },
            60 * 30));
        ASSERT_EQ(Game::gameData->engine_id, 1001);
        EXPECT_EQ(InputController::pantographStarting(), c.pantographWait);
        ASSERT_TRUE(scene->doorScript);
        EXPECT_TRUE(scene->doorScript->DoorTaskHandled);
        ASSERT_TRUE(scene->taskController);
        const auto* canvas = scene->taskController->getComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->enabled(), c.career) << "the objectives panel's canvas";
        if (c.pantographWait) {
            // The opening raise, once the passengers have boarded, ends the wait.
            testsupport::KeyDriver driver(world);
            ASSERT_TRUE(world.runUntil(
                [&] {
                    driver.step();
                    return !InputController::pantographStarting();
                },
                60 * 60));
        }
    }
}
