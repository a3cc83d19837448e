// The drive's overlays in a window, on a first-trip profile: the throttle hint darkens the screen
// round a spotlight on the throttle lever with its text panel, the bottom bar of driving keys comes
// back under the pointer held at the bottom edge, and the waiting-train overlay shows the card of
// the train the player waits for at the red Signal001. VELMORA_KEEP_OVERLAYS=DIR keeps the pictures
// ("hint.png", "bar.png", "overlay.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DesktopTestSupport.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/desktop/Screenshot.h"
#include "engine/input/Input.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/scenes/InputController.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/track/SignalController.h"
#include "game/trains/AITrainManager.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

using namespace engine;
using desktoptest::pixel;

namespace {

void keep(const desktop::Image& img, const char* name) {
    if (const char* dir = std::getenv("VELMORA_KEEP_OVERLAYS"))
        desktop::writePng(img, std::string(dir) + "/" + name);
}

int brightness(glm::ivec3 c) {
    return c.r + c.g + c.b;
}

}  // namespace

TEST(OverlayViewTest, TheThrottleHintAndTheWaitingTrainCardAreDrawnOverTheDrive) {
    SKIP_WITHOUT_DISPLAY();
    testsupport::ProgramDrive drive(true, {}, true);
    auto hints = [] {
        InputController* c = Game::inputController.get();
        return c ? c->helpController.get() : nullptr;
    };
    // The throttle hint comes as the levers show at the start platform; its text follows the shrink.
    auto throttleHint = [&] {
        HelpController* h = hints();
        return h && !h->shown.empty() && h->shown.back() == HelpType::Accelerator && h->textContent &&
               h->textContent->activeSelf();
    };
    // The start platform's doors are worked by their key first (the levers show once boarding is
    // over); the frames up to the hint run undrawn.
    testsupport::KeyDriver driver(drive.world);
    auto leversShown = [] {
        const DrivingController* c = DrivingController::current();
        return c && c->container && c->container->activeSelf();
    };
    ASSERT_TRUE(drive.world.runUntil(
        [&] {
            if (!leversShown()) driver.step();
            return throttleHint();
        },
        6000));
    // The window opens on the drive as it stands.
    desktop::DesktopFrontEnd fe{drive.world};
    ASSERT_TRUE(desktoptest::openTestWindow(fe));
    ASSERT_TRUE(fe.step());
    {
        const desktop::Image& img = fe.lastFrame();
        keep(img, "hint.png");
        const HelpData& hint = *hints()->help[static_cast<std::size_t>(HelpType::Accelerator)];
        // The spot, in pixels from the bottom-left of the 1280 x 720 screen, is lit; a corner is dark.
        const glm::ivec2 spot(640 + static_cast<int>(hint.spot.x), 360 + static_cast<int>(hint.spot.y));
        const desktop::Image& same = img;
        EXPECT_GT(brightness(pixel(same, spot.x, spot.y + 40)), brightness(pixel(same, 40, 360)) + 60);
        EXPECT_LT(brightness(pixel(same, 40, 360)), 200) << "the mask darkens the screen away from the spot";
    }
    // The player touches the throttle: the hint ends.
    Input::of(drive.world).pressKey(Key::W);
    ASSERT_TRUE(fe.step());
    Input::of(drive.world).releaseKey(Key::W);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(fe.step());
    EXPECT_TRUE(hints()->helpDisplayed);

    // The bottom bar of driving keys has hidden long since; held in the bottom eighth, the pointer
    // brings it back, its key names drawn light along the bottom edge.
    {
        auto lightAlongTheBottom = [&] {
            const desktop::Image& img = fe.lastFrame();
            int light = 0;
            for (int y = 5; y <= 17; ++y)
                for (int x = 500; x <= 1100; ++x) light += brightness(pixel(img, x, y)) > 550 ? 1 : 0;
            return light;
        };
        const int hidden = lightAlongTheBottom();
        Input& in = Input::of(drive.world);
        in.setPointer({700.0f, 60.0f});
        in.pointerDown(0);
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(fe.step());
        in.pointerUp(0);
        keep(fe.lastFrame(), "bar.png");
        EXPECT_GT(lightAlongTheBottom(), hidden + 200) << "the key names of the bottom bar";
    }

    // The block ahead held by a computer train while the player stands before the red Signal001.
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    ASSERT_TRUE(supervisor && supervisor->stored_track_item[3]);
    auto* signal = supervisor->stored_track_item[3]->getComponent<SignalController>();
    TrainController* ahead = nullptr;
    for (const auto& t : Game::AITrains)
        if (t && !ahead && t->getComponent<AITrainManager>()) ahead = t->getComponent<TrainController>();
    ASSERT_NE(ahead, nullptr);
    if (DrivingController* c = DrivingController::current()) c->setThrottle(0.0f);
    RenderCamController* overlay = Game::inputController->renderController.get();
    for (int i = 0; i < 600 && !overlay->isRenderCamActive; ++i) {
        if (signal->state() != SignalState::Red) signal->changeSignalState(SignalState::Red, "");
        supervisor->pathFinder->dependantTrain = ahead;
        drive.world.runFrame();
    }
    ASSERT_TRUE(overlay->isRenderCamActive);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(fe.step());
    const desktop::Image& img = fe.lastFrame();
    keep(img, "overlay.png");
    // The card stands in the middle of the screen, light on the dark band.
    EXPECT_GT(brightness(pixel(img, 770, 240)), 600);
}
