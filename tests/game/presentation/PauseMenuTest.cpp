// The pause menu: pausing and resuming set the time scale and the listener volume and raise the
// notification on every call; exit resumes and ends the trip once, with outcome 0.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/evaluation/TripEndHook.h"
#include "game/presentation/PauseMenuManager.h"
#include "tests/support/Registries.h"

namespace {

class PauseMenu : public ::testing::Test {
  protected:
    engine::World world;
    PauseMenuManager* pause = nullptr;
    std::vector<bool> raised;
    std::vector<int> endCodes;

    void SetUp() override {
        testsupport::resetAllRegistries();
        Game::masterVolume = 0.7f;
        pause = world.createObject("PauseMenuManager")->addComponent<PauseMenuManager>();
        pause->Init();
        pause->pauseEvent.subscribe([this](bool paused) { raised.push_back(paused); });
        // The trip end as EndController answers it: one routine at most.
        TripEndHook::endGameStarted = [this] { return !endCodes.empty(); };
        TripEndHook::endGameRoutine = [this](int code) -> engine::Routine {
            endCodes.push_back(code);
            co_return;
        };
        TripEndHook::keepEndGame = [](engine::RoutineHandle) {};
    }
    void TearDown() override { testsupport::resetAllRegistries(); }
};

TEST_F(PauseMenu, PausingTwiceRaisesTwiceAndResumingRestoresTimeAndSound) {
    pause->PauseBtn(true);
    pause->PauseBtn(true);
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
    EXPECT_TRUE(pause->is_pause);
    EXPECT_TRUE(pause->pauseMenu->enabled());
    EXPECT_FALSE(pause->pause_btn->object().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    pause->ButtonContainer->transform.localPosition = glm::vec3(-471.0f, 0.0f, 0.0f);  // the permit panel
    pause->PauseBtn(false);
    EXPECT_EQ(raised.back(), false);
    EXPECT_FALSE(pause->pauseMenu->enabled());
    EXPECT_TRUE(pause->pause_btn->object().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    EXPECT_EQ(pause->ButtonContainer->transform.localPosition, glm::vec3(0.0f));
}

TEST_F(PauseMenu, ExitResumesAndEndsTheTripOnceWithOutcomeZero) {
    pause->PauseBtn(true);
    pause->ExitBtn();
    pause->ExitBtn();
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_FALSE(pause->is_pause);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, false}));
    // After the trip's climax the pause button stays hidden.
    pause->ClimaxEventFired(true);
    EXPECT_FALSE(pause->pause_btn->object().activeSelf());
}

}  // namespace
