#include <gtest/gtest.h>

#include "game/core/PlayerDetails.h"
#include "game/evaluation/TripEndHook.h"
#include "tests/support/DrivingSceneFixture.h"

using namespace drivetest;

// A trip end records its code and opens the menus at once for a quit, else the debriefing.
TEST_F(DrivingScene, ATripEndOpensTheDebriefingOrForAQuitTheMenus) {
    struct Case {
        int code;
        int scene;
    };
    for (const Case& c : {Case{EndController::kCompleted, 3}, Case{EndController::kLeftPath, 3},
                          Case{EndController::kQuit, 1}}) {
        SCOPED_TRACE(c.code);
        trip({1, 2}, kStarterElectric, kGoodsWagons);
        scenario->payloadId = kTimber;
        packagesOnDevice();
        ASSERT_TRUE(
            drive([] { return Game::inputController && Game::inputController->everythingInitialised; }));
        scenesLoaded.clear();
        // The trains' way in: started once, kept in endGame.
        ASSERT_TRUE(TripEndHook::endGameRoutine && TripEndHook::keepEndGame);
        TripEndHook::keepEndGame(Game::inputController->startRoutine(TripEndHook::endGameRoutine(c.code)));
        EXPECT_TRUE(TripEndHook::endGameStarted());
        EXPECT_FALSE(Game::inputController->endController->startEndGame(c.code));
        EXPECT_EQ(EndController::EndGameState, EndGameStates::Stopping);
        EXPECT_EQ(MainController::endResult, c.code);
        EXPECT_EQ(scenario->usedPermitGameplay, std::vector<int>{kTimber});
        ASSERT_TRUE(ran([&] { return !scenesLoaded.empty(); }, 60 * 5));
        EXPECT_EQ(scenesLoaded.front(), c.scene);
        world.loadScene(1);
        world.runFrames(2);
    }
}
