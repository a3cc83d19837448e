#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/evaluation/TripEndHook.h"
#include "tests/support/DrivingSceneFixture.h"

using namespace drivetest;

namespace {
std::vector<std::string> initialisers(bool career) {
    std::vector<std::string> names(InputController::kInitialisers.begin(),
                                   InputController::kInitialisers.end());
    if (!career) names.pop_back();
    return names;
}
}  // namespace

// The initialisers run in their fixed order, the objectives panel only in career mode, and the ones
// that exist have done their work when the registry is initialised.
TEST_F(DrivingScene, InitialisesTheControllersInTheirOrder) {
    for (GameMode mode : {GameMode::custom_mode, GameMode::career_mode}) {
        SCOPED_TRACE(static_cast<int>(mode));
        trip({1, 2});
        Game::gamemode = mode;
        scenario->timer = 20.5f;
        ASSERT_TRUE(
            drive([] { return Game::inputController && Game::inputController->everythingInitialised; }));
        InputController& controllers = *Game::inputController;
        EXPECT_EQ(controllers.initialised, initialisers(mode == GameMode::career_mode));
        EXPECT_EQ(controllers.playerTrain->name, "trainPlayer");
        // weather: made from its template below the registry, given the start hour
        ASSERT_TRUE(controllers.weatherInitialiser);
        EXPECT_TRUE(controllers.weatherInitialiser->initialised);
        EXPECT_FLOAT_EQ(controllers.weatherInitialiser->timeOfDay, 20.5f);
        EXPECT_TRUE(controllers.weatherInitialiser->nightLightsOn());
        // trip end: the drive runs and the trains can end it
        EXPECT_EQ(EndController::EndGameState, EndGameStates::Running);
        ASSERT_TRUE(TripEndHook::endGameStarted);
        EXPECT_FALSE(TripEndHook::endGameStarted());
        // clock: the start time is on the readout
        EXPECT_EQ(Game::gameTimeData->readout, "20 30");
        world.loadScene(1);
        world.runFrames(2);
    }
}

TEST_F(DrivingScene, TheRootBuilderLaysTheSignalsTheRegistryTheGameAndTheClock) {
    trip({1, 2});
    ASSERT_TRUE(drive([] { return static_cast<bool>(Game::gameTimeData); }));
    engine::Object* signals = engine::Object::find("signal");
    ASSERT_NE(signals, nullptr);
    ASSERT_GT(signals->childCount(), 0);
    for (engine::Object* s : signals->children())
        EXPECT_EQ(s->getComponents<SignalController>().size(), 1u) << s->name;
    engine::Object* root = Game::GameScene.get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "GameScene");
    EXPECT_EQ(root->transform.position(), glm::vec3(0.0f));
    ASSERT_TRUE(Game::inputController);
    EXPECT_EQ(Game::inputController->object().parent(), root);
    EXPECT_EQ(Game::inputController->transform().localScale, glm::vec3(0.0f));
    EXPECT_EQ(DrivingSceneLinks::inputController.get(), Game::inputController.get());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Game::inputController->signal_mat[i]);
        EXPECT_EQ(DrivingSceneLinks::signal_mat[i], Game::inputController->signal_mat[i]);
    }
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->object().parent(), root);
    EXPECT_EQ(Game::gameTimeData->object().name, "GameTimeData");
    EXPECT_FALSE(Game::gameTimeData->isTimer);
    // The route loader starts the clock and closes the loading screen 8 s later.
    auto* loader = engine::Object::find("LoadRouteAssets")->getComponent<LoadRouteAssets>();
    ASSERT_TRUE(ran([] { return Game::gameTimeData->isTimer; }, 60 * 10));
    EXPECT_TRUE(loader->loadingScreenClosed);
}
