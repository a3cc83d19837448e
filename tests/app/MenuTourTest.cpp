// The menus end to end, headless, worked through engine::Input the way a player does: clicks on
// widgets found by their object names, then the same tour as the checked-in input scripts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "app/DriveOptions.h"
#include "app/InputFile.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointer.h"
#include "game/core/FeatureManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/SaveTextFile.h"
#include "game/menus/MenuController.h"
#include "game/menus/UIManager.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/Registries.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs one settings tour twice, once by direct clicks and once from input files, and holds both to
// the same saved result. In each test a first program changes the settings and is destroyed, the
// options file is read back, and a second program starts on the same folder and quits. The
// programs must not overlap: MenuProgram's destructor resets the registries and the data path that
// they share.
const std::string kFixtures = VELMORA_FIXTURES "/menus/";

// What the tour changes, as the options file holds it.
void expectTourSaved(const testsupport::TempFolder& data) {
    // The destroyed program has reset the path, so it is set again before loading.
    engine::Paths::setPersistentData(data.path());
    std::shared_ptr<OptionsData> loaded = SaveTextFile::LoadData<OptionsData>("OptionData");
    ASSERT_TRUE(loaded);
    const OptionsData& saved = *loaded;
    // The sizes are asserted first because the lines below index without a bounds check. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(saved.gamePlayData.size(), 4u);
    ASSERT_EQ(saved.graphicsData.size(), 2u);
    EXPECT_FALSE(saved.gamePlayData[static_cast<int>(GamePlayEnumData::Speed_Unit)].gamePlayToggle);
    // The click tour never touches this toggle, so it shows that flipping Speed_Unit left its
    // neighbour alone.
    EXPECT_TRUE(saved.gamePlayData[static_cast<int>(GamePlayEnumData::Rail_Traffic)].gamePlayToggle);
    // The High button is stored as 2, the same number the click test reads from QualitySettings as
    // the live level.
    EXPECT_EQ(saved.graphicsData[0].graphicsButton, 2);
    EXPECT_EQ(saved.language, 1);
}

}  // namespace

TEST(MenuTour, SettingsChangedByClicksAreSavedAndTheQuitBoxEndsTheProgram) {
    testsupport::TempFolder data;
    {
        MenuProgram program(data);
        ASSERT_TRUE(program.bootToMainMenu());
        EXPECT_EQ(MenuProgram::label({"SettingsButton", "Label"}), "Settings");

        // On the main menu Escape raises the quit box; on the settings screen, further down, it
        // goes back instead.
        program.escape();
        EXPECT_TRUE(MenuProgram::at({"ExitContainer"}).activeSelf());
        EXPECT_EQ(MenuProgram::label({"ExitContainer", "Panel", "Question"}),
                  "ARE YOU SURE YOU WANT TO QUIT?");
        program.click({"ExitContainer", "Panel", "No"});
        EXPECT_FALSE(MenuProgram::at({"ExitContainer"}).activeSelf());

        program.click({"SettingsButton"});
        ASSERT_EQ(program.ui()._currentScreenNames, ScreenNames::setting);
        EXPECT_EQ(program.ui().bottomBarText->text, "SETTINGS");
        // This is a callable that can be unset, so it is checked before the next line calls it.
        ASSERT_TRUE(FeatureManager::currentScreenName);  // what a crash report names
        EXPECT_EQ(FeatureManager::currentScreenName(), "setting");

        program.click({"Speed_Unit", "Toggle"});
        program.click({"Quality", "High", "Button"});
        EXPECT_EQ(engine::QualitySettings::of(*program.world).qualityLevel(), 2);
        EXPECT_EQ(MenuProgram::at({"Quality", "High", "Button"}).getComponent<engine::Image>()->color,
                  program.ui().sel);
        program.click({"German", "Button"});
        program.click({"Confirm"});
        // The bar is read with the settings still open, so the language has to change on the
        // screen already shown, not just on the next one.
        program.frames(5);
        EXPECT_EQ(program.ui().bottomBarText->text, "Einstellungen");

        program.escape();
        EXPECT_EQ(program.ui()._currentScreenNames, ScreenNames::mainmenu);
        program.frames(5);
        EXPECT_EQ(MenuProgram::label({"SettingsButton", "Label"}), "Einstellungen");
        // The Escape that left the settings must not have counted as a request to quit.
        EXPECT_FALSE(program.world->quitRequested());
    }
    expectTourSaved(data);

    // A restart on the same data folder comes up with the saved choices, then quits through the box.
    MenuProgram program(data);
    ASSERT_TRUE(program.bootToMainMenu());
    program.frames(5);
    EXPECT_EQ(MenuProgram::label({"SettingsButton", "Label"}), "Einstellungen");
    // The level comes from the saved options here, as nothing has been clicked in this second
    // program.
    EXPECT_EQ(engine::QualitySettings::of(*program.world).qualityLevel(), 2);
    program.escape();
    program.click({"ExitContainer", "Panel", "Yes"});
    EXPECT_TRUE(program.world->quitRequested());
    EXPECT_EQ(program.world->exitCode(), 0);
}

TEST(MenuTour, TheCheckedInScriptsPlayTheSameTour) {
    testsupport::TempFolder data;
    {
        MenuProgram program(data);
        // There is no bootToMainMenu here, so the start-up and the whole script have to fit in the
        // 300 frames that follow. A longer script needs a larger count.
        ASSERT_TRUE(app::playInputFile(*program.world, kFixtures + "settings-tour.input"));
        program.frames(300);
        EXPECT_EQ(program.ui()._currentScreenNames, ScreenNames::mainmenu);
        EXPECT_EQ(MenuProgram::label({"SettingsButton", "Label"}), "Einstellungen");
        EXPECT_FALSE(program.world->quitRequested());
    }
    expectTourSaved(data);
    MenuProgram program(data);
    // The script has to raise the quit box and accept it within 120 frames, counted from the start
    // of the program.
    ASSERT_TRUE(app::playInputFile(*program.world, kFixtures + "quit.input"));
    program.frames(120);
    EXPECT_TRUE(program.world->quitRequested());
    EXPECT_EQ(program.world->exitCode(), 0);
}
