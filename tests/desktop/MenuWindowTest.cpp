// The menu scene in a window: the main menu's five buttons, the quit box and the settings rows are
// drawn in their colours where the layout puts them, and a mouse click through SDL on Settings opens
// the settings screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "DesktopTestSupport.h"
#include "app/DriveOptions.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointer.h"
#include "game/menus/MenuController.h"
#include "game/menus/UIManager.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace {

using desktoptest::Expect;
using desktoptest::isAccent;  // the main menu's edge bars, a chosen choice, Yes
using desktoptest::isPanel;   // the quit box
constexpr auto at = desktoptest::layoutPoint;

// The menus' colours: a button's slate face, an unselected choice's light face, a toggle that is on.
bool isButton(glm::ivec3 c) {
    return c.r > 30 && c.r < 60 && c.g > 45 && c.g < 75 && c.b > 65 && c.b < 100;
}
bool isLight(glm::ivec3 c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool isToggleOn(glm::ivec3 c) {
    return c.g > 180 && c.r < 120 && c.b < 140;
}
// The main menu behind the quit box is dimmed.
bool isDimmed(glm::ivec3 c) {
    return c.r < 25 && c.g < 30 && c.b < 40;
}

}  // namespace

TEST(MenuWindowTest, TheMainMenuTheQuitBoxAndTheSettingsRowsInTheirColoursAtTheirPlaces) {
    SKIP_WITHOUT_DISPLAY();
    const testsupport::TempFolder folder;  // a folder of its own: other runs of the suite may go on at once
    const std::filesystem::path& dir = folder.path();
    struct Shot {
        const char* name;
        const char* script;  // frames of the program's own input script
        int frames;
        std::vector<Expect> expect;
    };
    // The five buttons stand 135 apart from y 345 at x 80-720, each with an accent bar at its left.
    std::vector<Expect> mainMenu;
    const char* buttons[] = {"Career", "Free Drive", "Permit Shop", "Settings", "Community"};
    for (int k = 0; k < 5; ++k) {
        mainMenu.push_back({buttons[k], at(130, 345 + 135 * k), isButton});
        mainMenu.push_back({buttons[k], at(85, 345 + 135 * k), isAccent});
    }
    const std::vector<Shot> shots = {
        {"main", "", 60, mainMenu},
        {"quit",
         "40 tapKey Escape\n",
         60,
         {{"the box", at(960, 720), isPanel},
          {"Yes", at(580, 655), isAccent},
          {"No", at(1300, 655), isButton},
          {"the dimmed menu beside the box", at(130, 885), isDimmed}}},
        {"settings",
         "40 click 267 219\n",
         70,
         {{"Difficulty: Low chosen", at(110, 472), isAccent},
          {"Difficulty: Medium", at(285, 500), isLight},
          {"Driving controls on", at(600, 603), isToggleOn},
          {"Rail traffic on", at(600, 733), isToggleOn},
          {"Speed in MPH on", at(600, 862), isToggleOn},
          {"Quality: Low chosen", at(760, 472), isAccent},
          {"Shadows off: on", at(1200, 603), isToggleOn},
          {"English chosen", at(1400, 422), isAccent},
          {"Deutsch", at(1400, 512), isLight},
          {"Back", at(80, 1015), isButton}}},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        const auto data = dir / (std::string("data-") + s.name);
        const auto shot = dir / (std::string(s.name) + ".png");
        const auto script = dir / (std::string(s.name) + ".input");
        std::ofstream(script) << s.script;
        ASSERT_EQ(
            desktoptest::runProgram("--frames " + std::to_string(s.frames) + " --input " + script.string() +
                                    " --screenshot " + shot.string() + " --data-dir " + data.string()),
            0);
        desktoptest::expectColours(shot.string(), s.expect);
    }
}

// The program's menus in this process with a window: SDL's mouse events on the Settings button
// reach the button through the front end's pointer pass.
TEST(MenuWindowTest, AMouseClickThroughSdlOpensTheSettings) {
    SKIP_WITHOUT_DISPLAY();
    testsupport::resetAllRegistries();
    testsupport::TempFolder data;
    engine::Paths::setPersistentData(data.path());
    {
        engine::World world;
        app::Options options;
        app::DriveOptions drive;
        app::registerComponentTypes();
        app::registerScenes(world, options);
        app::startDrive(world, drive, options);
        world.loadScene(0);
        engine::UiPointer::of(world);
        engine::desktop::DesktopFrontEnd fe(world);
        engine::desktop::DesktopOptions window;
        window.audio = false;
        window.fixedFrameTime = true;
        ASSERT_TRUE(fe.open(window));
        fe.setKeepFrame(true);
        auto shown = [](ScreenNames screen) {
            UIManager* ui = MenuController::ui_manager.get();
            return ui && ui->screenShown() && ui->_currentScreenNames == screen;
        };
        for (int f = 0; f < 120 && !shown(ScreenNames::mainmenu); ++f) ASSERT_TRUE(fe.step());
        ASSERT_TRUE(shown(ScreenNames::mainmenu));
        for (int f = 0; f < 10; ++f) ASSERT_TRUE(fe.step());
        const glm::ivec2 size = fe.window().drawableSize();
        engine::Object* settings = engine::Object::find("SettingsButton");
        ASSERT_NE(settings, nullptr);
        const glm::vec2 centre =
            engine::RectTransform::screenRectOf(*settings, engine::Rect{0, 0, float(size.x), float(size.y)})
                .center();
        desktoptest::pushMouse(SDL_MOUSEMOTION, centre, size.y);
        desktoptest::pushMouse(SDL_MOUSEBUTTONDOWN, centre, size.y);
        ASSERT_TRUE(fe.step());
        desktoptest::pushMouse(SDL_MOUSEBUTTONUP, centre, size.y);
        for (int f = 0; f < 5; ++f) ASSERT_TRUE(fe.step());
        EXPECT_TRUE(shown(ScreenNames::setting));
    }
    testsupport::resetAllRegistries();
    engine::Paths::reset();
}
