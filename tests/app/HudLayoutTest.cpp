// The heads-up display once the train runs: the next-task banner, the readouts along the top, the
// pause button and the message cards each keep a place of their own on the 1280x720 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/evaluation/MessageSystem.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/presentation/TextController.h"
#include "game/scenes/InputController.h"
#include "tests/app/ScreenRects.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

using apptest::describe;
using apptest::overlap;

// Drives the train by scripted keys until the task banner is active and the speed is above 5, then
// takes the rectangles without running another frame, so they all belong to the same moment. Every
// pair is tested except readout against readout.
TEST(HudLayout, TheBannerReadoutsPauseButtonAndCardsDoNotOverlapWhileTheTrainRuns) {
    testsupport::ProgramDrive drive(false);
    testsupport::KeyDriver driver(drive.world);
    MessageSystem* messages = nullptr;
    // The predicate both steers and tests: driver.step() has to run on each call or the train gets
    // no keys. The message system is looked up afresh each time because the input controller may
    // still be null early on. A true result also proves messages and its taskContainer non-null,
    // which the lines below rely on.
    ASSERT_TRUE(drive.world.runUntil(
        [&] {
            driver.step();
            InputController* controllers = Game::inputController.get();
            messages = controllers ? controllers->messageSystem.get() : nullptr;
            return messages && messages->taskContainer && messages->taskContainer->activeInHierarchy() &&
                   PlayerTrainManager::speed > 5.0f;
        },
        60 * 120));
    // All rectangles are resolved against this one screen, so their coordinates can be compared
    // directly.
    const engine::Rect screen{0.0f, 0.0f, 1280.0f, 720.0f};
    const engine::Rect banner = engine::RectTransform::screenRectOf(*messages->taskContainer, screen);
    const engine::Rect cards = engine::RectTransform::screenRectOf(*messages->ScrollContent, screen);
    PauseMenuManager* pause = PauseMenuManager::current();
    ASSERT_TRUE(pause && pause->pause_btn);
    const engine::Rect pauseButton = engine::RectTransform::screenRectOf(pause->pause_btn->object(), screen);
    TextController* hud = TextController::current();
    ASSERT_TRUE(hud);
    int readouts = 0;
    for (const auto& slot : hud->text) {
        const TextData* readout = slot.get();
        // Empty slots and inactive readouts take no room on the screen, so they are neither
        // compared nor counted.
        if (!readout || !readout->object().activeInHierarchy()) continue;
        ++readouts;
        const engine::Rect r = engine::RectTransform::screenRectOf(readout->object(), screen);
        EXPECT_FALSE(overlap(banner, r))
            << "banner " << describe(banner) << " covers readout " << describe(r);
        EXPECT_FALSE(overlap(cards, r)) << "cards " << describe(cards) << " cover readout " << describe(r);
    }
    // Without this minimum the test would pass with no readout active, as the loop would then have
    // compared nothing.
    EXPECT_GE(readouts, 5);
    EXPECT_FALSE(overlap(banner, pauseButton)) << describe(banner) << " / " << describe(pauseButton);
    EXPECT_FALSE(overlap(cards, pauseButton)) << describe(cards) << " / " << describe(pauseButton);
    EXPECT_FALSE(overlap(banner, cards)) << describe(banner) << " / " << describe(cards);
}
