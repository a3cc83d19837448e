// The message cards and the next-task banner in a window: at the start platform the banner (light,
// under the readouts at the top) tells the task, and the "Approaching" card shows its symbol in the
// station category's blue. VELMORA_KEEP_CARDS=FILE keeps the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DesktopTestSupport.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/desktop/Screenshot.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/cab/DrivingController.h"
#include "game/evaluation/MessageSystem.h"
#include "game/scenes/InputController.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using desktoptest::Expect;

namespace {

// The middle of an object's rectangle on the 1280 x 720 screen, from the bottom left.
glm::ivec2 middleOf(const Object& o) {
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const glm::vec2 c = RectTransform::screenRectOf(o, screen).center();
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
}

bool isApproachingBlue(glm::ivec3 c) {  // 50, 83, 159
    return std::abs(c.r - 50) < 16 && std::abs(c.g - 83) < 16 && std::abs(c.b - 159) < 16;
}
bool isBannerLight(glm::ivec3 c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

}  // namespace

TEST(MessageCardViewTest, TheApproachingCardShowsItsBlueSymbolBesideTheNextTaskBanner) {
    SKIP_WITHOUT_DISPLAY();
    testsupport::ProgramDrive drive(true);
    // The start platform's doors by their key, undrawn, until the levers show and the banner tells
    // the departure.
    testsupport::KeyDriver driver(drive.world);
    const auto leversShown = [] {
        const DrivingController* c = DrivingController::current();
        return c && c->container && c->container->activeSelf();
    };
    const auto messages = [] {
        InputController* c = Game::inputController.get();
        return c ? c->messageSystem.get() : nullptr;
    };
    ASSERT_TRUE(drive.world.runUntil(
        [&] {
            if (!leversShown()) driver.step();
            MessageSystem* m = messages();
            return leversShown() && m && m->taskContainer && m->taskContainer->activeInHierarchy();
        },
        6000));
    // The window opens on the drive as it stands.
    desktop::DesktopFrontEnd fe{drive.world};
    ASSERT_TRUE(desktoptest::openTestWindow(fe));
    MessageSystem& panel = *messages();
    panel.messageQueue(6);
    MessageCard* card = nullptr;
    for (int i = 0; i < 30 && !card; ++i) {
        ASSERT_TRUE(fe.step());
        for (const auto& ref : panel.activeCards)
            if (MessageCard* c = ref.get();
                c && c->message == panel.kind[6] && c->messageText && !c->messageText->text.empty())
                card = c;
    }
    ASSERT_NE(card, nullptr) << "the card was not placed";
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(fe.step());
    EXPECT_NE(card->messageText->text.find("Approaching"), std::string::npos) << card->messageText->text;
    testsupport::TempFolder dir;
    std::string shot = (dir.path() / "cards.png").string();
    if (const char* keep = std::getenv("VELMORA_KEEP_CARDS")) shot = keep;
    desktop::writePng(fe.lastFrame(), shot);
    const glm::ivec2 banner = middleOf(*panel.taskContainer);
    desktoptest::expectColours(
        shot, {
                  Expect{"the card's symbol", middleOf(card->messageSymbol->object()), isApproachingBlue},
                  Expect{"the banner's left", banner + glm::ivec2(-240, 0), isBannerLight},
                  Expect{"the banner's right", banner + glm::ivec2(240, 0), isBannerLight},
              });
}
