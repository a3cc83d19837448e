// What a player earns and pays stays across restarts of the program on one data folder, signed in
// to the game services so that every start and every trip end runs the cloud pass: trips driven
// by the program itself from an input script, then a start of the menus on the same folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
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

}  // namespace
