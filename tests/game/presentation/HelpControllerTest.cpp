// The one-time hints: which requests show a hint (stored flag, level, pause menu, one at a time, a
// type the list lacks), the spotlight's shrink and the time scale, and the shipped hint list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/presentation/HelpController.h"
#include "game/presentation/PauseMenuManager.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace {

// Builds the hint controller on an empty preference store, so each test starts as a first run with
// no hint shown yet.
class Hints : public ::testing::Test {
  protected:
    testsupport::TempFolder data;
    engine::World world;
    HelpController* hints = nullptr;

    // The order matters: the preferences are cleared in the temporary folder before Initialize,
    // which takes over the stored flags, and the player data is there before any request compares
    // a hint's level with it.
    void SetUp() override {
        testsupport::resetAllRegistries();
        engine::Paths::setPersistentData(data.path());
        engine::Prefs::reset();
        MainController::playerdata = std::make_shared<PlayerData>();
        hints = HelpController::build(nullptr);
        hints->Initialize();
    }
    // The time scale is global, and a test that ends with a hint still up would leave the next one
    // running slowed.
    void TearDown() override {
        engine::Time::setTimeScale(1.0f);
        MainController::playerdata.reset();
        testsupport::resetAllRegistries();
    }
    // The list is indexed by the enum's value, so its order must follow HelpType.
    const HelpData& hint(HelpType t) const { return *hints->help[static_cast<std::size_t>(t)]; }
    // A Constant hint of level 0 from the shipped list.
    HelpType constantHint() const {
        for (int i = 0; i < HelpController::kHintCount; ++i)
            if (hints->help[i]->duration == HelpDisplayDuration::Constant && hints->help[i]->level == 0)
                return static_cast<HelpType>(i);
        // Reached only when no hint fits; the tests that use it would then run on Door whatever
        // its duration.
        return HelpType::Door;
    }
};

TEST_F(Hints, TheShippedListHasEveryHintWithATimeScaleAboveZeroAndLevelsZeroToTwo) {
    ASSERT_EQ(hints->help.size(), static_cast<std::size_t>(HelpController::kHintCount));
    for (const auto& h : hints->help) {
        SCOPED_TRACE(h->object().name);
        // The timer becomes the time scale while the hint shows, and the shrink runs on game time,
        // so a zero would freeze the hint on screen.
        EXPECT_GT(h->timer, 0.0f);
        EXPECT_GE(h->level, 0);
        EXPECT_LE(h->level, 2);
        EXPECT_FALSE(h->header.empty());
        EXPECT_FALSE(h->helpDescription.empty());
        EXPECT_TRUE(h->position);
    }
    // First run: every hint is still to show.
    for (int i = 0; i < HelpController::kHintCount; ++i)
        EXPECT_EQ(engine::Prefs::getInt(HelpController::key(i)), 1);
}

TEST_F(Hints, ARequestShowsTheHintOnceShrinksTheSpotlightAndRestoresTheTimeScale) {
    const HelpType t = constantHint();
    hints->CryForHelp(t);
    // The flag reads in reverse: false means a hint is on screen, true means the screen is free
    // for the next one.
    EXPECT_FALSE(hints->helpDisplayed);
    EXPECT_EQ(engine::Time::timeScale(), hint(t).timer);
    EXPECT_EQ(engine::Prefs::getInt(HelpController::key(static_cast<int>(t))), 0) << "stored when accepted";
    EXPECT_TRUE(hints->container->enabled());
    // The shrink takes (10 - 3.5) / 12 s of game time.
    const int shrinkFrames = static_cast<int>(std::ceil((10.0f - 3.5f) / 12.0f / (hint(t).timer / 60.0f)));
    world.runFrames(shrinkFrames - 2);
    EXPECT_GT(hints->MaskImage->transform().localScale.x, 3.5f);
    EXPECT_FALSE(hints->textContent->activeSelf());
    world.runFrames(3);
    EXPECT_EQ(hints->MaskImage->transform().localScale.x, 3.5f);
    EXPECT_TRUE(hints->textContent->activeSelf());
    EXPECT_EQ(hints->header->text, hint(t).header);
    // Once the text is up, a Constant hint closes after one second of game time, about 200 frames
    // at a timer of 0.3.
    world.runFrames(static_cast<int>(1.0f / (hint(t).timer / 60.0f)) + 2);
    EXPECT_TRUE(hints->helpDisplayed);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(hints->container->enabled());
    hints->CryForHelp(t);
    EXPECT_TRUE(hints->helpDisplayed) << "shown once";
}

// Requests that show nothing and leave the hint to show.
TEST_F(Hints, RefusedRequestsChangeNothing) {
    const HelpType t = constantHint();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int type;
    };
    // The menu has to exist before the rows run, since every row resumes it afterwards, even those
    // that never paused.
    PauseMenuManager* pause = world.createObject("PauseMenuManager")->addComponent<PauseMenuManager>();
    pause->Init();
    const Case cases[] = {
        {"a later trip's hint", [] { MainController::playerdata->simulationCompleted = 1; },
         static_cast<int>(t)},
        {"the pause menu open", [pause] { pause->PauseBtn(true); }, static_cast<int>(t)},
        {"another hint on screen", [this] { hints->helpDisplayed = false; }, static_cast<int>(t)},
        {"a type the list lacks", [] {}, HelpController::kHintCount},
        {"a negative type", [] {}, -1},
    };
    // All rows share one controller, so each undoes its condition before the next; otherwise a
    // later refusal could come from an earlier row's state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        hints->CryForHelp(c.type);
        EXPECT_TRUE(hints->shown.empty());
        // The flag of the valid hint is checked even in the rows that ask for a type out of range.
        EXPECT_EQ(engine::Prefs::getInt(HelpController::key(static_cast<int>(t))), 1);
        MainController::playerdata->simulationCompleted = 0;
        pause->PauseBtn(false);
        hints->helpDisplayed = true;
        engine::Time::setTimeScale(1.0f);
    }
    // With every condition lifted the same hint is accepted, which shows that the refusals came
    // from the conditions and not from the hint itself.
    hints->CryForHelp(t);
    EXPECT_EQ(hints->shown.size(), 1u) << "and a later request shows it";
}

TEST_F(Hints, AnEventHintStaysUntilAKeyAndStoredFlagsHoldOnTheNextDrive) {
    HelpType event = HelpType::Accelerator;
    // The test relies on this hint waiting for a key; a Constant one would close by itself during
    // the 600 frames.
    ASSERT_EQ(hint(event).duration, HelpDisplayDuration::Event);
    hints->CryForHelp(event);
    world.runFrames(600);
    EXPECT_FALSE(hints->helpDisplayed);
    engine::Input::of(world).pressKey(engine::Key::W);
    world.runFrames(2);
    EXPECT_TRUE(hints->helpDisplayed);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The next drive reads the stored flags: the hint counts as shown.
    HelpController* next = HelpController::build(nullptr);
    // The second controller shares only the stored preferences with the first, so its refusal must
    // come from the flag written when the hint was accepted.
    next->Initialize();
    next->CryForHelp(event);
    EXPECT_TRUE(next->shown.empty());
    // Door was never requested, so its flag is still unset: the flags are loaded hint by hint.
    EXPECT_FALSE(next->HelpCalled[static_cast<std::size_t>(HelpType::Door)]);
}

}  // namespace
