// The menu scene's pages as the program builds them from its prefabs: the option rows, the
// language page, the graphics recommendation and shadows, and the main menu's card cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/menus/MainMenuScreenController.h"
#include "game/menus/MenuController.h"
#include "game/menus/MenuScene.h"
#include "game/menus/OptionsGamePlayScreenController.h"
#include "game/menus/OptionsGraphicScreenController.h"
#include "game/menus/OptionsLanguageScreenController.h"
#include "tests/support/ContentTestSupport.h"

namespace {

// Builds the menu scene and keeps the options screen, through which the tests reach the single
// pages. They write values straight into MainController's shared option data and then let a page
// read them, as if they had been loaded from a save.
struct MenuPages : contenttest::GameWorldTest {
    UIManager* ui = nullptr;
    OptionsScreenController* settings = nullptr;

    MenuPages() {
        MenuScene::registerTypes();
        ui = MenuScene::build(world);
        MenuController::ui_manager = ui;
        // If the build fails, both pointers stay null, so each test asserts on the one it uses
        // before going on.
        settings = ui ? ui->optionsScreenController.get() : nullptr;
    }
    OptionsData& options() { return *MainController::optionData; }
    // The presence of the file is the sign of a save. No test removes it again, so a check that
    // nothing was saved has to come before the first action that saves.
    bool optionsFileWritten() const {
        return engine::Files::exists(engine::Paths::persistentData() / "OptionData.dat");
    }
};

}  // namespace

// InitPages adds missing rows up to the pages' own number, 4 for gameplay and 2 for graphics, but
// cuts none: one saved row becomes four, and six stay six. A choice outside its row's buttons
// becomes 0, as 9 and 7 do here, while the valid 2 and 1 are kept.
TEST_F(MenuPages, TheRowsAreToppedUpFromThePagesWithoutSavingAndBadChoicesReadAsZero) {
    ASSERT_NE(settings, nullptr);
    struct Case {
        const char* name;
        std::vector<GamePlayData> gameplay;
        std::vector<GraphicsData> graphics;
        std::size_t gameplayRows, graphicsRows;
        int difficulty, quality;
    };
    const std::vector<Case> cases = {
        {"no file", {}, {}, 4, 2, 0, 0},
        {"fewer rows", {{true, 2}}, {{true, 1}}, 4, 2, 2, 1},
        {"more rows and choices outside their rows", std::vector<GamePlayData>(6, GamePlayData{false, 9}),
         std::vector<GraphicsData>(3, GraphicsData{false, 7}), 6, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options().gamePlayData = c.gameplay;
        options().graphicsData = c.graphics;
        // No case expects level 3, so the level checked below must have been set by InitPages and
        // cannot be left over from the case before.
        engine::QualitySettings::of(world).setQualityLevel(3);
        settings->InitPages();
        // These size checks are fatal because the lines below index rows 0 and 3.
        ASSERT_EQ(options().gamePlayData.size(), c.gameplayRows);
        ASSERT_EQ(options().graphicsData.size(), c.graphicsRows);
        EXPECT_EQ(options().gamePlayData[0].gamePlayButton, c.difficulty);
        EXPECT_EQ(options().graphicsData[0].graphicsButton, c.quality);
        // The graphics choice is also applied to the engine and not just stored: choice 1 gives
        // level 1, and the invalid 7 gives level 0.
        EXPECT_EQ(engine::QualitySettings::of(world).qualityLevel(), c.quality);
        // the toggles show the saved states; setting them ran no handler and saved nothing
        const bool speedUnit = options().gamePlayData[3].gamePlayToggle;
        EXPECT_EQ(settings->gameplayPage()->GamePlay[3].GamePlayToggle[0]->isOn(), speedUnit);
        EXPECT_FALSE(optionsFileWritten());
        // the chosen button is marked
        EXPECT_EQ(settings->gameplayPage()
                      ->GamePlay[0]
                      .GamePlayButtons[static_cast<std::size_t>(c.difficulty)]
                      ->getComponent<engine::Image>()
                      ->color,
                  ui->sel);
    }
    // a change saves at once
    settings->gameplayPage()->GamePlay[1].GamePlayToggle[0]->click();
    // No case in the loop left a file behind, so this one can only come from the click.
    EXPECT_TRUE(optionsFileWritten());
}

// Initialize corrects the stored value itself. With two languages, -1 and 9 are out of range and
// become 0, while 0 and 1 stay as they are.
TEST_F(MenuPages, TheLanguagePageReadsAStaleLanguageAsTheFirst) {
    ASSERT_NE(settings, nullptr);
    OptionsLanguageScreenController* page = settings->languagePage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Language.size(), 2u);
    for (auto [saved, read] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}, {1, 1}, {9, 0}}) {
        SCOPED_TRACE(saved);
        options().language = saved;
        page->Initialize();
        EXPECT_EQ(options().language, read);
        EXPECT_EQ(page->Language[static_cast<std::size_t>(read)]->getComponent<engine::Image>()->color,
                  ui->sel);
        // With two buttons, 1 - read is the index of the other one. Checking it shows that an
        // earlier mark is taken off: the third pass moves the mark from button 0 to button 1, and
        // the last pass moves it back.
        EXPECT_EQ(page->Language[static_cast<std::size_t>(1 - read)]->getComponent<engine::Image>()->color,
                  ui->unSel);
    }
    EXPECT_FALSE(optionsFileWritten());  // picking is in memory only
}

TEST_F(MenuPages, TheGraphicsPageRecommendsByMemoryAndTheShadowToggleFollowsTheStartHour) {
    ASSERT_NE(settings, nullptr);
    OptionsGraphicScreenController* page = settings->graphicsPage();
    // 1024 MB gives Low, 1536 MB already counts as Medium and 8192 MB gives High. The id also
    // picks the one Status object that is active, so for 1536 MB only Status[1] is on.
    for (auto [memory, id, text] : std::vector<std::tuple<int, int, std::string>>{
             {1024, 0, "Low"}, {1536, 1, "Medium"}, {8192, 2, "High"}}) {
        engine::Device::current().facts().graphicsMemoryMB = memory;
        page->Initialize();
        EXPECT_EQ(page->Statusid, id);
        EXPECT_EQ(page->recommendedGraphics->text,
                  "Device Graphic Memory: " + std::to_string(memory) + " MB");
        EXPECT_EQ(page->recommendedSetting->text, "Recommended Setting: " + text);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(page->Status[static_cast<std::size_t>(i)]->object().activeSelf(), i == id);
    }

    // The shadow toggle depends on the hour kept in GameData, so the object has to be in
    // Game::gameData before the first click.
    auto* gameData = world.createObject("GameData")->addComponent<GameData>();
    Game::gameData = gameData;
    engine::Toggle& shadow = *page->graphics[1].GraphicsToggle[0];
    auto& quality = engine::QualitySettings::of(world);
    // Both ends belong to the day: 6.0 and 20.0 give shadows, while 5.5 and 21.0 do not.
    for (auto [hour, expected] :
         std::vector<std::pair<float, engine::ShadowQuality>>{{6.0f, engine::ShadowQuality::All},
                                                              {20.0f, engine::ShadowQuality::All},
                                                              {5.5f, engine::ShadowQuality::Disable},
                                                              {21.0f, engine::ShadowQuality::Disable}}) {
        SCOPED_TRACE(hour);
        gameData->timer = hour;
        // Each pass starts with the toggle on, so that the first click switches it off. Setting it
        // without notifying keeps the handler from running before that click.
        shadow.setIsOnWithoutNotify(true);
        shadow.click();  // off: shadows within the day hours
        EXPECT_EQ(quality.shadows, expected);
        shadow.click();  // on: no shadows
        // When the toggle is on, the hour no longer matters: at 6.0 the second click takes the
        // quality from All back to Disable.
        EXPECT_EQ(quality.shadows, engine::ShadowQuality::Disable);
    }
}

TEST_F(MenuPages, TheCardCycleSlidesOneCardAtATimeAndSnapsToItsPlaces) {
    ASSERT_NE(ui, nullptr);
    world.runFrame();
    ui->ShowScreen(ScreenNames::mainmenu);
    auto* menu = dynamic_cast<MainMenuScreenController*>(ui->screen(ScreenNames::mainmenu));
    ASSERT_NE(menu, nullptr);
    engine::RectTransform& up = *menu->VerticalScrollContent.at(0);
    engine::RectTransform& left = *menu->HorizontalScrollContent.at(0);
    // The times below count from the moment the main menu was shown.
    const float start = engine::Time::time();
    // The times of four events in their order: the upper card starts to move, reaches its top, is
    // back at its place, and the left card is fully out. A value of -1 means that the event has
    // not happened yet.
    float firstMove = -1, atTop = -1, back = -1, leftOut = -1;
    float highest = 0;
    // Runs at most 840 frames, 14 seconds at 60 frames a second, and ends as soon as the left card
    // is out. If that never happens, leftOut stays -1 and the last timing check fails.
    for (int i = 0; i < 60 * 14 && leftOut < 0; ++i) {
        world.runFrame();
        const float t = engine::Time::time() - start, y = up.anchoredPosition.y;
        highest = std::max(highest, y);
        if (firstMove < 0 && y > 0) firstMove = t;
        // The exact comparison relies on the snap: a card that came to rest slightly beyond 300
        // would never set atTop.
        if (atTop < 0 && y == 300.0f) atTop = t;
        if (atTop >= 0 && back < 0 && y == 0.0f) back = t;
        if (leftOut < 0 && left.anchoredPosition.x == -860.0f) leftOut = t;
        // back is set earlier in the same frame, so the left card may move from the very frame in
        // which the upper one is home.
        if (back < 0) {
            EXPECT_EQ(left.anchoredPosition.x, 0.0f);  // one card at a time
        }
    }
    EXPECT_NEAR(firstMove, 2.3f, 0.05f);
    // At 2400 units a second, a frame of 1/60 s moves a card by 40 units, which is the overshoot
    // allowed here.
    EXPECT_LE(highest, 300.0f + 40.0f);  // at most one step past the target before it snaps
    // Sliding 300 units at 2400 a second takes 0.125 s. The way back adds a rest of 3 s at the
    // top, 3.125 s together, and the left card follows after a pause of 0.3 s and about 0.358 s of
    // sliding.
    EXPECT_NEAR(atTop - firstMove, 300.0f / 2400.0f, 0.04f);
    EXPECT_NEAR(back - atTop, 3.0f + 300.0f / 2400.0f, 0.05f);
    EXPECT_NEAR(leftOut - back, 0.3f + 860.0f / 2400.0f, 0.05f);

    // a menu button puts the cards back and stops the cycle
    menu->ButtonClicked(4);
    EXPECT_EQ(ui->_currentScreenNames, ScreenNames::setting);
    // The left card stood at -860 when the loop ended, so a 0 here means that the button click
    // itself put it back.
    EXPECT_EQ(left.anchoredPosition.x, 0.0f);
}
