// The in-drive permit offer on the program's drive, headless: a locked camera angle's permit shown
// in the popup, bought from the pause menu's panel through clicks; a locked cab control (K) and a
// locked camera angle (C, 2) reached by their keys, bought with credits, then working.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointer.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/menus/CollectivePermitInside.h"
#include "game/menus/PermitAccessControl.h"
#include "game/menus/PermitFloat.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/scenes/InputController.h"
#include "game/trains/CabController.h"
#include "tests/support/ProgramDrive.h"
#include "tests/support/KeyDriver.h"

namespace {

// Runs each test on a whole drive, held back until the train is built, the input controller
// reports itself initialised and the loading screen has gone. The tests then work through real
// pointer and key input, and read the outcome from the popup, the pause panel and the player's
// profile.
struct PermitOfferDrive : ::testing::Test {
    testsupport::ProgramDrive drive{false};

    void SetUp() override {
        engine::UiPointer::of(drive.world);
        ASSERT_TRUE(drive.untilTrainBuilt());
        // Game::inputController can still be null while the drive is coming up, so the poll tests
        // the pointer before it reads the flag.
        ASSERT_TRUE(drive.world.runUntil(
            [] {
                const InputController* c = Game::inputController.get();
                return c && c->everythingInitialised;
            },
            600));
        drive.world.runFrames(600);  // the loading screen closes
    }
    PermitAccessControl& offer() { return *Game::inputController->permitAccesssControl; }
    // Clicks through the input layer instead of calling a handler: it presses at the centre of the
    // object's rectangle on a 1280 by 720 screen. The frame between down and up lets the program
    // see the press before the release, and the two frames after it give the handlers time to act.
    void click(engine::Object& o) {
        const engine::Rect r = engine::RectTransform::screenRectOf(o, engine::Rect{0, 0, 1280, 720});
        engine::Input& input = engine::Input::of(drive.world);
        input.setPointer(r.center());
        input.pointerDown();
        drive.world.runFrames(1);
        input.pointerUp();
        drive.world.runFrames(2);
    }
    // The key stays down for one full frame, so the program sees a press and later a release;
    // setting both in the same frame could hide the press.
    void press(engine::Key key) {
        engine::Input& input = engine::Input::of(drive.world);
        input.pressKey(key);
        drive.world.runFrames(1);
        input.releaseKey(key);
        drive.world.runFrames(2);
    }
    // Buy on the popup, then the panel's one card; the drive stays paused until Esc.
    void buyFromThePopup() {
        click(offer().button->object());
        // A failed ASSERT leaves only this helper and the calling test goes on, so its later
        // expectations may then fail as a consequence.
        ASSERT_TRUE(PauseMenuManager::current()->is_pause);
        ASSERT_EQ(offer().panel->cardsList.size(), 1u);
        click(offer().panel->cardsList[0]->object());
        press(engine::Key::Escape);
        ASSERT_FALSE(PauseMenuManager::current()->is_pause);
    }
};

}  // namespace

// Offers the permit by calling AssignListener directly, which keeps the camera and its keys out of
// this test. It goes through the popup's timing, then the purchase by clicks, then a card that
// must buy nothing.
TEST_F(PermitOfferDrive, ALockedCameraPermitIsOfferedAndBoughtWithCreditsFromThePausePanel) {
    PlayerData& profile = *MainController::playerdata;
    profile.driverLevel = 2;
    profile.availableCredits = 500;
    PermitController& permits = *MainController::permitController;
    Permit& signal = *permits.GetPermit(705);  // the signal camera, gem-free, not bought
    ASSERT_NE(signal.state, PermitState::purchased);
    // The expected price comes from the controller's own conversion, so the test holds whatever
    // the figure is. What it proves is that the card's text, the deduction and the balance shown
    // all agree on it.
    const int price = permits.BaseCreditsDataCredits(static_cast<float>(signal.baseCreditValue));

    offer().AssignListener(&signal, nullptr);
    EXPECT_TRUE(offer().shown());
    EXPECT_EQ(offer().permitName->text, "Signal Camera");
    // Taking 60 frames to the second, the popup's 2 s are 120 frames. The second tap comes at
    // frame 60 and the next check at frame 160, past the first tap's end but only 100 frames after
    // the second, so the popup is still up.
    drive.world.runFrames(60);
    offer().AssignListener(&signal, nullptr);  // a second tap within 2 s keeps it 2 s from now
    drive.world.runFrames(100);
    EXPECT_TRUE(offer().shown());
    // Now 130 frames have passed since the second tap, more than its 120, so the popup must be
    // gone.
    drive.world.runFrames(30);
    EXPECT_FALSE(offer().shown());

    offer().AssignListener(&signal, nullptr);
    click(offer().button->object());
    PauseMenuManager& pause = *PauseMenuManager::current();
    EXPECT_TRUE(pause.is_pause);
    EXPECT_FALSE(offer().shown()) << "the pause hides the popup";
    ASSERT_TRUE(pause.permit->activeInHierarchy());
    EXPECT_EQ(pause.ButtonContainer->transform.localPosition.x, -471.0f);
    CollectivePermitInside& panel = *offer().panel;
    ASSERT_EQ(panel.cardsList.size(), 1u);
    StoreSampleCard& card = *panel.cardsList[0];
    EXPECT_EQ(card.price->text, std::to_string(price));
    EXPECT_EQ(panel.credits->text, "500");

    click(card.object());
    EXPECT_EQ(signal.state, PermitState::purchased);
    EXPECT_EQ(profile.availableCredits, 500 - price);
    EXPECT_EQ(panel.credits->text, std::to_string(500 - price));
    EXPECT_FALSE(card.claim->activeSelf());
    EXPECT_TRUE(pause.is_pause) << "the drive stays paused until the player resumes";

    // A card the player cannot pay for buys nothing.
    Permit& station = *permits.GetPermit(709);  // level 4
    offer().AssignListener(&station, nullptr);
    // The drive is still paused from the first purchase, so the test calls BuyPermit itself
    // instead of clicking the popup's button.
    offer().BuyPermit(&station, nullptr);
    // The list is read again here, because the earlier card reference belongs to the offer already
    // bought.
    click(panel.cardsList[0]->object());
    EXPECT_NE(station.state, PermitState::purchased);
}

// Spends one balance of 1000 credits twice, first on the lamp and then on the camera, and checks
// the panel's total after each. Both permits must start unbought, or the keys would act at once
// and no popup would come.
TEST_F(PermitOfferDrive, ALockedCabControlAndCameraAngleAreBoughtByKeysAndThenWork) {
    PlayerData& profile = *MainController::playerdata;
    profile.driverLevel = 5;
    profile.availableCredits = 1000;
    PermitController& permits = *MainController::permitController;
    CabController& cab = *CabController::current();
    // Under way (the key driver's levers), the cab canvas shows.
    testsupport::KeyDriver driver(drive.world);
    ASSERT_TRUE(drive.world.runUntil(
        [&] {
            // The condition also does the driving: each poll moves the key driver on by one step,
            // so the wait ends only if the levers really get the train moving.
            driver.step();
            return cab.canvasShown() && PlayerTrainManager::speed > 5.0f;
        },
        60 * 60 * 5));

    Permit& cabLight = *permits.GetPermit(202);
    ASSERT_NE(cabLight.state, PermitState::purchased);
    CabObject& lamp = *cab.item(CabItemCategory::cabLight);
    ASSERT_EQ(lamp._status, CabObject::status::off);
    press(engine::Key::K);
    ASSERT_TRUE(offer().shown());
    EXPECT_EQ(offer().permitName->text, "Cab Light");
    EXPECT_EQ(lamp._status, CabObject::status::off) << "a locked control does nothing";
    const int lampPrice = permits.BaseCreditsDataCredits(static_cast<float>(cabLight.baseCreditValue));
    buyFromThePopup();
    EXPECT_EQ(cabLight.state, PermitState::purchased);
    EXPECT_EQ(offer().panel->credits->text, std::to_string(1000 - lampPrice));
    EXPECT_EQ(lamp._status, CabObject::status::on) << "performed once when bought";
    // The lamp was off, the purchase switched it on, and this press switches it off. That shows
    // the key now reaches the control, with no new offer in the way.
    press(engine::Key::K);
    EXPECT_EQ(lamp._status, CabObject::status::off) << "the bought control now works by its key";
    EXPECT_FALSE(offer().shown());

    CameraController& cameras = *CameraController::current();
    // Each press of C moves to another camera category. The limit of five presses lets the
    // assertion below report a category that is never reached, instead of looping forever.
    for (int i = 0; i < 5 && cameras.currentCategory != CameraCategory::Environment; ++i)
        press(engine::Key::C);
    ASSERT_EQ(cameras.currentCategory, CameraCategory::Environment);
    drive.world.runFrames(10);  // the angle buttons are laid out one by one
    Permit& signal = *permits.GetPermit(705);
    ASSERT_NE(signal.state, PermitState::purchased);
    // Remembered to show that the locked key leaves the view alone. Keys count from 1 and angles
    // from 0, so Digit2 asks for angle 1, which is what the last check expects after the purchase.
    const int angle = cameras.currentAngle;
    press(engine::Key::Digit2);
    ASSERT_TRUE(offer().shown());
    EXPECT_EQ(offer().permitName->text, "Signal Camera");
    EXPECT_EQ(cameras.currentAngle, angle);
    const int signalPrice = permits.BaseCreditsDataCredits(static_cast<float>(signal.baseCreditValue));
    buyFromThePopup();
    EXPECT_EQ(signal.state, PermitState::purchased);
    EXPECT_EQ(profile.availableCredits, 1000 - lampPrice - signalPrice);
    EXPECT_EQ(offer().panel->credits->text, std::to_string(1000 - lampPrice - signalPrice));
    EXPECT_EQ(cameras.currentCategory, CameraCategory::Environment);
    EXPECT_EQ(cameras.currentAngle, 1) << "the bought angle is selected";
}

namespace {

// The constructor runs before SetUp, so the developer setting is already in place when the world
// runs the frames that build the drive.
struct DeveloperDrive : PermitOfferDrive {
    DeveloperDrive() { drive.world.setDeveloper(true); }
};

}  // namespace

// The permit is drawn at random, so the test cannot name it in advance. It presses D twelve times
// without closing the window in between, and checks each offer against whichever permit is
// showing.
TEST_F(DeveloperDrive, KeyDShowsAFloatingOfferOfARandomPermitAndBuyClosesIt) {
    PermitFloat& offerWindow = *Game::inputController->permitFloat;
    EXPECT_FALSE(offerWindow.shown());
    PermitController& permits = *MainController::permitController;
    // With 3 credits the ring must show for a price of 2 or less and stay hidden from 3 upwards,
    // as the comparison below is strict.
    MainController::playerdata->availableCredits = 3;
    // A short list: the draw stays among the permits that exist.
    permits.permits.resize(3);
    for (int i = 0; i < 12; ++i) {
        press(engine::Key::D);
        ASSERT_TRUE(offerWindow.shown());
        const std::string name = offerWindow.permitName->text;
        // The window is judged by its texts alone, so the drawn permit is found again by its name
        // before its price and category are compared.
        const auto it = std::find_if(permits.permits.begin(), permits.permits.end(),
                                     [&](const Permit* p) { return p->name == name; });
        ASSERT_NE(it, permits.permits.end()) << name;
        const int price = permits.BaseCreditsDataCredits(static_cast<float>((*it)->baseCreditValue));
        EXPECT_EQ(offerWindow.creditPrice->text, std::to_string(price));
        EXPECT_EQ(offerWindow.permitCategory->text,
                  std::string(engine::enumName((*it)->permitCategory)) + " Permit");
        EXPECT_EQ(offerWindow.creditRing->activeSelf(), 3 > price);
    }
    const PermitState before = (*permits.permits.begin())->state;
    click(offerWindow.buy->object());
    EXPECT_FALSE(offerWindow.shown());
    EXPECT_EQ((*permits.permits.begin())->state, before) << "Buy only closes the window";
}

TEST_F(PermitOfferDrive, ThereIsNoFloatingOfferWithoutTheDeveloperSetting) {
    EXPECT_FALSE(Game::inputController->permitFloat);
    // No expectation follows: the press passes if the frames run through while permitFloat is
    // null.
    press(engine::Key::D);
}
