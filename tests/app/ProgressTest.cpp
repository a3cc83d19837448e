// What a player earns and pays stays across restarts of the program on one data folder, signed in
// to the game services so that every start and every trip end runs the cloud pass: trips driven
// by the program itself from an input script, then a start of the menus on the same folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/InputFile.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/RunProgram.h"

namespace {

// The trip of the input script, Aldenbrück towards Hohenfeld, run on past Kirchwald; the debriefing
// is gone through and the run ends in the main menu.
testsupport::ProgramRun tripPastTheStation(const testsupport::TempFolder& data) {
    return testsupport::runProgram(
        VELMORA_PROGRAM, {"--headless", "--drive", "1:1:3", "--input",
                          std::string(VELMORA_FIXTURES) + "/progress/past-the-station.input", "--frames",
                          "40000", "--data-dir", data.path().string()});
}

// The line of the debriefing's second stage: "level A -> B (XP N, ...".
struct Reward {
    int levelBefore = -1, levelAfter = -1, xp = -1;
};
Reward rewardOf(const std::string& output) {
    Reward r;
    const auto at = output.find("debriefing: XP +");
    if (at == std::string::npos) return r;
    const auto level = output.find("level ", at);
    if (level == std::string::npos || std::sscanf(output.c_str() + level, "level %d -> %d (XP %d",
                                                  &r.levelBefore, &r.levelAfter, &r.xp) != 3)
        return Reward{};
    return r;
}

struct Progress : ::testing::Test {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program;

    // A new start of the program's menus on the folder, to the end of the boot's cloud pass.
    void restart(engine::LogCapture& log) {
        program.reset();
        program = std::make_unique<MenuProgram>(data);
        ASSERT_TRUE(program->bootToMainMenu());
        ASSERT_TRUE(program->world->runUntil([&] { return log.contains("cloud CareerData: "); }, 120))
            << "no cloud pass at the start";
        program->frames(4);
    }
};

// Drives the trip of the input script in the program's own world, through the debriefing back to
// the main menu.
void driveTripInProcess(MenuProgram& program) {
    ASSERT_TRUE(app::playInputFile(*program.world,
                                   std::string(VELMORA_FIXTURES) + "/progress/past-the-station.input"));
    bool drove = false;
    ASSERT_TRUE(program.world->runUntil(
        [&] {
            drove = drove || program.world->activeScene() == 3;
            UIManager* ui = MenuController::ui_manager.get();
            return drove && program.world->activeScene() == 1 && ui && ui->screenShown() &&
                   ui->_currentScreenNames == ScreenNames::mainmenu;
        },
        40000))
        << "the trip did not end in the main menu";
}

app::DriveOptions tripToHohenfeld() {
    app::DriveOptions drive;
    drive.enabled = true;
    drive.from = 1;
    drive.to = 3;
    return drive;
}

// The balance texts the screen shows (those under an active credit bar), each as it reads.
std::vector<std::string> shownBalances(const std::vector<engine::Ref<engine::Text>>& texts) {
    std::vector<std::string> shown;
    for (const auto& t : texts)
        if (const engine::Text* text = t.get(); text && text->object().activeInHierarchy())
            shown.push_back(text->text);
    return shown;
}

// Experience counts within the level: the second trip's level-up leaves less of it than the first
// trip uploaded, and the start after it keeps the level-up.
TEST_F(Progress, ALevelUpStaysAfterTheNextStart) {
    const auto first = tripPastTheStation(data);
    ASSERT_EQ(first.exitCode, 0) << first.output.substr(first.output.size() -
                                                        std::min<std::size_t>(3000, first.output.size()));
    const auto second = tripPastTheStation(data);
    ASSERT_EQ(second.exitCode, 0);
    const Reward reward = rewardOf(second.output);
    ASSERT_EQ(reward.levelBefore, 1) << second.output;
    ASSERT_EQ(reward.levelAfter, 2) << "the second trip levels up";
    ASSERT_LT(reward.xp, rewardOf(first.output).xp) << "less experience left than the first trip uploaded";

    engine::LogCapture log;
    restart(log);
    EXPECT_TRUE(log.contains("cloud PlayerData: the local copy wins")) << log.text();
    const PlayerData& p = *MainController::playerdata;
    EXPECT_EQ(p.driverLevel, reward.levelAfter);
    EXPECT_EQ(p.playerXp, reward.xp);
    for (const auto& text : program->ui().driverLevelText)
        if (text) {
            EXPECT_EQ(text->text, std::to_string(reward.levelAfter));
        }
}

// After a drive the menus' credit bars show the profile's credits, gems and level on every screen
// that has one.
TEST_F(Progress, TheMenusShowTheProfilesBalancesAfterADrive) {
    program = std::make_unique<MenuProgram>(data, tripToHohenfeld());
    ASSERT_TRUE(program->bootToMainMenu());
    driveTripInProcess(*program);
    program->frames(3);
    ASSERT_GT(MainController::playerdata->availableCredits, 0);
    auto expectBalances = [&](const char* screen) {
        SCOPED_TRACE(screen);
        const PlayerData& p = *MainController::playerdata;
        UIManager& ui = program->ui();
        const auto credits = shownBalances(ui.creditText);
        ASSERT_FALSE(credits.empty()) << "no credit bar shows";
        for (const auto& text : credits) EXPECT_EQ(text, std::to_string(p.availableCredits));
        for (const auto& text : shownBalances(ui.gemText)) EXPECT_EQ(text, std::to_string(p.availableGems));
        for (const auto& text : shownBalances(ui.driverLevelText))
            EXPECT_EQ(text, std::to_string(p.driverLevel));
    };
    expectBalances("main menu");
    for (const char* button : {"SettingsButton", "PermitButton", "CareerButton"}) {
        program->click({button});
        program->frames(3);
        expectBalances(button);
        program->escape();
        if (program->ui()._currentScreenNames != ScreenNames::mainmenu) {
            // The career map asks before it leaves.
            program->escape();
            program->click({"ExitContainer", "Panel", "Yes"});
        }
        ASSERT_EQ(program->ui()._currentScreenNames, ScreenNames::mainmenu);
    }
}

}  // namespace
