// The screen framework: switching, the bottom bar's Next and Back, the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/menus/MenuController.h"
#include "game/menus/PlaceholderScreenController.h"
#include "game/menus/UIManager.h"
#include "tests/support/ContentTestSupport.h"

namespace {

// A screen that writes down what it is told and what the manager's names were at that moment.
struct RecordingScreen : ScreenType {
    ENGINE_COMPONENT(RecordingScreen)
    std::vector<std::string>* log = nullptr;
    std::string name;

    // The visitor is given nothing, so log and name have to be set by hand, as recording() does.
    template <class V>
    void fields(V&) {}

    // Writes "name event current/previous", with both names read from the manager during the call.
    // "menu close setting/mainmenu" thus means that setting was already current when the menu was
    // told to close. Both log and MenuController::ui_manager must be set before a callback can
    // arrive.
    void note(const char* what) {
        const UIManager& ui = *MenuController::ui_manager;
        log->push_back(name + " " + what + " " + std::string(engine::enumName(ui._currentScreenNames)) + "/" +
                       std::string(engine::enumName(ui._previousScreenNames)));
    }
    void onClose() override { note("close"); }
    void onOpen() override { note("open"); }
    void onBackButtonPressed() override { note("back"); }
    void onNextButtonPressed() override { note("next"); }
};

struct ScreenFramework : contenttest::GameWorldTest {
    std::vector<std::string> log;
    UIManager* ui = nullptr;

    ScreenFramework() {
        engine::Object* root = world.createObject("UIManager");
        root->addComponent<engine::Canvas>();
        ui = root->addComponent<UIManager>();
        MenuController::ui_manager = ui;
        // Screens are stored under their ScreenNames value used as an index, so the list needs its
        // size before recording() writes to it.
        ui->MenuScreens.resize(7);
    }
    // Creates a recorder with its own canvas below the manager's object and puts it into the slot.
    // The recorders share the fixture's log, so the order of calls across different screens can be
    // checked too.
    RecordingScreen* recording(ScreenNames slot, const char* name) {
        engine::Object* o = world.createObject(name, &ui->object());
        o->addComponent<engine::Canvas>();
        auto* s = o->addComponent<RecordingScreen>();
        s->log = &log;
        s->name = name;
        ui->MenuScreens[static_cast<std::size_t>(slot)] = s;
        return s;
    }
    bool canvasOn(ScreenType* s) { return s->getComponent<engine::Canvas>()->enabled(); }
};

}  // namespace

// ShowScreen sets the current name first, closes the old screen, opens the new one and only then
// updates the previous name. During a switch the previous name is therefore still the screen being
// left, and afterwards both names are equal.
TEST_F(ScreenFramework, ShowScreenClosesThenOpensWithTheNamesOfTheSwitchInProgress) {
    auto* menu = recording(ScreenNames::mainmenu, "menu");
    auto* settings = recording(ScreenNames::setting, "settings");
    ui->_previousScreenNames = ScreenNames::community;  // what the scene gives it

    struct Step {
        ScreenNames show;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        // the first switch closes nothing and sees the scene's previous name
        {ScreenNames::mainmenu, {"menu open mainmenu/community"}},
        {ScreenNames::setting, {"menu close setting/mainmenu", "settings open setting/mainmenu"}},
        // the current screen shown again closes and reopens
        {ScreenNames::setting, {"settings close setting/setting", "settings open setting/setting"}},
    };
    for (const Step& step : steps) {
        // Clearing the log leaves just this step's calls to compare. The steps still build on each
        // other, since each one closes the screen that the step before has shown.
        log.clear();
        ui->ShowScreen(step.show);
        EXPECT_EQ(log, step.expected);
        EXPECT_EQ(ui->_currentScreenNames, step.show);
        EXPECT_EQ(ui->_previousScreenNames, step.show);
    }
    EXPECT_FALSE(canvasOn(menu));
    EXPECT_TRUE(canvasOn(settings));
    // After a switch this holds the screen just shown, which is the one the next switch will
    // close.
    EXPECT_EQ(ui->previousScreen.get(), settings);
    // hidden screens stay active: only their canvas is off
    EXPECT_TRUE(menu->object().activeInHierarchy());
}

TEST_F(ScreenFramework, NextAndBackReachTheScreenCurrentAtClickTimeBoundOncePerStart) {
    recording(ScreenNames::mainmenu, "menu");
    recording(ScreenNames::career, "career");
    engine::Object* bar = world.createObject("BottomBar", &ui->object());
    ui->bottomBar = bar;
    ui->backB = world.createObject("Back", bar)->addComponent<engine::Button>();
    engine::Object* group = world.createObject("NextGroup", bar);
    ui->nextB = world.createObject("Next", group)->addComponent<engine::Button>();

    // Init runs as a routine over frames, so the test waits for isFirst before it clicks the
    // buttons. Without the wait, a click could come before its handler is bound.
    ui->startRoutine(ui->Init(), "Init");
    ASSERT_TRUE(world.runUntil([&] { return UIManager::isFirst; }, 10));
    EXPECT_FALSE(bar->activeSelf());  // shown to bind, hidden again

    bar->setActive(true);
    // Drops what Init recorded. Init has left the main menu open, which is why the first switch
    // below begins with a close of menu.
    log.clear();
    ui->ShowScreen(ScreenNames::career);
    ui->nextB->click();  // same frame as the switch
    ui->ShowScreen(ScreenNames::mainmenu);
    ui->backB->click();
    // The clicks follow the switches without a frame between them, so each button has to look up
    // its screen when clicked. Next reaches career and Back reaches menu, each exactly once, and
    // equal names show that the switch was already complete.
    EXPECT_EQ(log, (std::vector<std::string>{"menu close career/mainmenu", "career open career/mainmenu",
                                             "career next career/career", "career close mainmenu/career",
                                             "menu open mainmenu/career", "menu back mainmenu/mainmenu"}));
}

TEST_F(ScreenFramework, TheBackKeyReachesOnlyTheCurrentTopLevelScreen) {
    // The main menu is the only recorder here, so the log shows how often a back key led to it.
    recording(ScreenNames::mainmenu, "menu");
    for (ScreenNames slot : {ScreenNames::career, ScreenNames::drive, ScreenNames::community}) {
        engine::Object* o = world.createObject(std::string(engine::enumName(slot)), &ui->object());
        o->addComponent<engine::Canvas>();
        auto* s = o->addComponent<PlaceholderScreenController>();
        s->screenName = slot;
        ui->MenuScreens[static_cast<std::size_t>(slot)] = s;
    }
    world.runFrame();
    // The other two placeholders stay active while hidden, so a screen that did not check whether
    // it is the current one would react to the key as well.
    for (ScreenNames current : {ScreenNames::career, ScreenNames::drive, ScreenNames::community}) {
        ui->ShowScreen(current);
        // From the second pass on, showing the screen logs the close of the main menu. Clearing
        // leaves only what the key causes, and a second reacting screen would add further lines.
        log.clear();
        engine::Input::of(world).pressKey(engine::Key::Escape);
        world.runFrame();
        // Releasing the key and running a frame lets the next pass press it afresh.
        engine::Input::of(world).releaseKey(engine::Key::Escape);
        world.runFrame();
        // exactly one screen went back: the current one, to the main menu
        EXPECT_EQ(log,
                  std::vector<std::string>{"menu open mainmenu/" + std::string(engine::enumName(current))});
        EXPECT_EQ(ui->_currentScreenNames, ScreenNames::mainmenu);
    }
}
