// The debriefing after trips the program plays by its keys. A career trip run past Kirchwald with
// the throttle held open fails (a skipped station): "TRIP FAILED" with the failed icon, the summary
// says it failed to reach the station, nothing is stored as the first game and the scenario is not
// marked done; the stage page slides up to each page's height and never beyond. After a completed trip
// the third stage's card buys its permit, and the main-menu button saves the profile and the
// permits before the menus open.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointer.h"
#include "game/cab/DrivingController.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"
#include "game/core/StoredPermitData.h"
#include "game/evaluation/DebriefController.h"
#include "game/evaluation/DebriefingStage3.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

namespace {

struct Debriefing {
    testsupport::ProgramDrive program;
    engine::World& world = program.world;
    testsupport::KeyDriver driver{world};

    explicit Debriefing(bool career)
        : program(false, [career](app::DriveOptions& drive) {
              drive.from = 1;
              drive.to = 2;
              drive.career = career;
          }) {
        engine::UiPointer::of(world);  // the clicks' pass, as the program sets it up
    }

    // Drives until the debriefing opens: by the key driver, or with the throttle held open once
    // the train may leave the start platform.
    bool drive(bool throttleOpen) {
        bool open = false;
        return world.runUntil(
            [&] {
                const DrivingController* c = DrivingController::current();
                if (!open) driver.step();
                if (throttleOpen && !open && c && c->container && c->container->activeSelf() &&
                    engine::Time::frameCount() > 1200) {
                    open = true;
                    driver.letGo();
                    engine::Input::of(world).pressKey(engine::Key::W);
                }
                if (MainController::endResult != 0 && !open) driver.letGo();
                return world.activeScene() == 3 && DebriefController::dbControl;
            },
            60 * 60 * 20);
    }
    DebriefingScreenController& frame() { return *DebriefController::dbControl; }

    void tap(engine::Key key) {
        engine::Input::of(world).pressKey(key);
        world.runFrame();
        engine::Input::of(world).releaseKey(key);
        world.runFrame();
    }
    void click(engine::Object& o) {
        const engine::Rect r = engine::RectTransform::screenRectOf(o, engine::Rect{0, 0, 1280, 720});
        engine::Input& input = engine::Input::of(world);
        input.setPointer(r.center());
        input.pointerDown();
        world.runFrames(1);
        input.pointerUp();
        world.runFrames(2);
    }
    // Enter, then the page's height each frame until it rests; the highest it reached.
    float slideWith(engine::Key key) {
        engine::Input::of(world).pressKey(key);
        world.runFrame();
        engine::Input::of(world).releaseKey(key);
        float highest = frame().pageHeight(), last = -1.0f;
        for (int i = 0; i < 120 && frame().pageHeight() != last; ++i) {
            last = frame().pageHeight();
            world.runFrame();
            highest = std::max(highest, frame().pageHeight());
        }
        return highest;
    }
};

}  // namespace

TEST(DebriefingDrive, AFailedCareerTripShowsTheFailureSlidesItsPagesAndStoresNoProgress) {
    Debriefing d(true);
    ASSERT_TRUE(d.drive(true));
    EXPECT_EQ(MainController::endResult, 11) << "a skipped station";
    DebriefingScreenController& frame = d.frame();
    EXPECT_EQ(frame.resultText->text, "TRIP FAILED");
    ASSERT_EQ(frame.resultIcons.size(), 2u);
    EXPECT_EQ(frame.resultIcon->sprite, frame.resultIcons[1]);
    d.world.runFrames(60);
    EXPECT_TRUE(d.program.log.contains(" and failed to reach Kirchwald. "));
    EXPECT_FALSE(engine::Prefs::hasKey("firstgame"));
    const GameData& data = *Game::gameData;
    EXPECT_FALSE(data.careerData && data.careerData->IsSucess) << "the scenario is not marked done";

    // Stage 1's Next slides the page up to stage 2's height, never past it.
    EXPECT_EQ(frame.pageHeight(), 0.0f);
    EXPECT_EQ(d.slideWith(engine::Key::Return), DebriefingScreenController::kPageHeight);
    EXPECT_EQ(frame.pageHeight(), DebriefingScreenController::kPageHeight);
    EXPECT_EQ(frame.currentSubScreen.get(), frame.SubMenuScreens[1].get());
}

TEST(DebriefingDrive, TheThirdStagesCardBuysItsPermitAndTheMainMenuButtonSavesIt) {
    Debriefing d(false);
    ASSERT_TRUE(d.drive(false));
    EXPECT_EQ(MainController::endResult, 22);
    EXPECT_EQ(engine::Prefs::getInt("firstgame", 0), 1) << "a completed trip";
    DebriefingScreenController& frame = d.frame();
    d.tap(engine::Key::Return);  // stage 2
    d.world.runFrames(300);      // the rewards counted
    auto* stage3 = dynamic_cast<DebriefingStage3*>(frame.SubMenuScreens[2].get());
    ASSERT_NE(stage3, nullptr);
    ASSERT_TRUE(stage3->newUnlocks) << "the trip's credits afford a suggestion";
    ASSERT_TRUE(frame.NextB->object().activeInHierarchy());
    EXPECT_EQ(d.slideWith(engine::Key::Return), 2 * DebriefingScreenController::kPageHeight);
    ASSERT_EQ(frame.currentSubScreen.get(), stage3);

    // The first card the player can afford, bought by a click.
    StoreSampleCard* card = nullptr;
    for (const auto& c : stage3->debriefingButton)
        if (c && c->button && c->button->interactable && c->p && c->claim && !c->claim->activeSelf()) {
            card = c.get();
            break;
        }
    ASSERT_NE(card, nullptr);
    Permit& permit = *card->p;
    PlayerData& profile = *MainController::playerdata;
    ASSERT_NE(permit.state, PermitState::purchased);
    const int credits = profile.availableCredits, gems = profile.availableGems;
    d.click(card->button->object());
    EXPECT_EQ(permit.state, PermitState::purchased);
    EXPECT_TRUE(profile.availableCredits < credits || profile.availableGems < gems) << "paid for";

    // Enter presses the main-menu button now: the profile and the permits are saved, the menus open.
    ASSERT_TRUE(frame.MainMenuB->object().activeInHierarchy());
    d.tap(engine::Key::Return);
    ASSERT_TRUE(d.world.runUntil([&] { return d.world.activeScene() == 1; }, 60 * 5));
    auto saved = SaveTextFile::LoadData<PlayerData>(SaveGameEnum::PlayerData);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->availableCredits, profile.availableCredits);
    EXPECT_EQ(saved->availableGems, profile.availableGems);
    auto permits = SaveTextFile::LoadData<StoredPermitData>(SaveGameEnum::PermitData);
    ASSERT_TRUE(permits);
    const auto entry = std::find_if(permits->allPermitState.begin(), permits->allPermitState.end(),
                                    [&](const PermitSaveData& e) { return e.permit_id == permit.permitId; });
    ASSERT_NE(entry, permits->allPermitState.end());
    EXPECT_EQ(entry->state, PermitState::purchased);
}
