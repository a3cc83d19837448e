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
        int frames;  // from the start of the trip end to the scene request
    };
    for (const Case& c : {Case{EndController::kCompleted, 3, 62}, Case{EndController::kLeftPath, 3, 62},
                          Case{EndController::kQuit, 1, 2}}) {
        SCOPED_TRACE(c.code);
        trip({1, 2}, kStarterElectric, kGoodsWagons);
        scenario->payloadId = kTimber;
        packagesOnDevice();
        ASSERT_TRUE(
            drive([] { return Game::inputController && Game::inputController->everythingInitialised; }));
        scenesLoaded.clear();
        // The trains' way in: started once, kept in endGame.
        ASSERT_TRUE(TripEndHook::endGameRoutine && TripEndHook::keepEndGame);
        bool climax = false;
        Game::inputController->endController->climaxEvent.subscribe([&](bool on) { climax = on; });
        TripEndHook::keepEndGame(Game::inputController->startRoutine(TripEndHook::endGameRoutine(c.code)));
        EXPECT_TRUE(climax);
        EXPECT_TRUE(TripEndHook::endGameStarted());
        EXPECT_FALSE(Game::inputController->endController->startEndGame(c.code));
        EXPECT_EQ(EndController::EndGameState, EndGameStates::Stopping);
        EXPECT_EQ(MainController::endResult, c.code);
        EXPECT_EQ(scenario->usedPermitGameplay, std::vector<int>{kTimber});
        int frames = 0;
        ASSERT_TRUE(ran([&] { return !scenesLoaded.empty() || (++frames, false); }, 60 * 5));
        EXPECT_NEAR(frames, c.frames, 2);
        EXPECT_EQ(scenesLoaded.front(), c.scene);
        world.loadScene(1);
        world.runFrames(2);
    }
}

// The analytics event of a trip end: the game mode's name in upper case, one key by the outcome.
TEST(EndControllerAnalytics, NamedAfterTheModeWithTheOutcomesKey) {
    struct Case {
        GameMode mode;
        int outcome;
        const char* name;
        const char* key;
    };
    for (const Case& c : {Case{GameMode::custom_mode, 22, "CUSTOM_MODE", "Trip Completed"},
                          Case{GameMode::career_mode, 13, "CAREER_MODE", "Trip Failed"},
                          Case{GameMode::custom_mode, 0, "CUSTOM_MODE", "Trip Failed"},
                          Case{GameMode::career_mode, 31, "CAREER_MODE", "Trip Failed"}}) {
        Game::gamemode = c.mode;
        EXPECT_EQ(EndController::analyticsName(), c.name);
        EXPECT_EQ(EndController::analyticsKey(c.outcome), c.key);
    }
    Game::gamemode = GameMode::playnow;
}
