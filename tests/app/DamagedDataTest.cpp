// Damaged or strange files in the data folder, met by the program's start: each is kept aside or
// left alone, and the start goes on to the main menu with the player's own records untouched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/services/GameServices.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/core/SerializationCorvantis.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/RunProgram.h"

namespace {

struct DamagedData : ::testing::Test {
    testsupport::TempFolder data;
    std::filesystem::path cloud = data.path() / "cloud";

    DamagedData() { std::filesystem::create_directories(cloud); }

    // A start of the program's menus to the end of the sign-in's cloud pass.
    std::unique_ptr<MenuProgram> start(engine::LogCapture& log) {
        auto program = std::make_unique<MenuProgram>(data);
        EXPECT_TRUE(program->bootToMainMenu());
        EXPECT_TRUE(program->world->runUntil([&] { return log.contains("cloud CareerData: "); }, 120));
        program->frames(4);
        return program;
    }
    nlohmann::json leaderboards() const {
        return nlohmann::json::parse(engine::Files::readText(cloud / "leaderboards.json").value());
    }
};

// A FIFO in place of the profile or of its cloud copy: the start neither waits on it for ever nor
// loses the way to the main menu; the local one is kept aside like a damaged record.
TEST_F(DamagedData, AFifoInPlaceOfARecordIsNoFileToWaitOn) {
    for (const char* record : {"PlayerData.dat", "cloud/PlayerData"}) {
        SCOPED_TRACE(record);
        testsupport::TempFolder folder;
        std::filesystem::create_directories(folder.path() / "cloud");
        ASSERT_EQ(::mkfifo((folder.path() / record).c_str(), 0644), 0);
        const auto run = testsupport::runProgram("timeout", {"20", VELMORA_PROGRAM, "--headless", "--frames",
                                                             "120", "--data-dir", folder.path().string()});
        ASSERT_EQ(run.exitCode, 0) << "124: the start waited on the FIFO\n" << run.output;
        EXPECT_NE(run.output.find("main menu open"), std::string::npos);
        EXPECT_NE(run.output.find("not a regular file"), std::string::npos) << run.output;
        if (std::string(record) == "PlayerData.dat") {
            EXPECT_TRUE(std::filesystem::is_fifo(folder.path() / "PlayerData.dat.bad"));
            EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "PlayerData.dat"))
                << "a fresh profile";
        }
    }
}

// The sign-in submits the scores: a damaged or oversized leaderboard file is kept aside before the
// lists start afresh.
TEST_F(DamagedData, ALeaderboardFileThatIsNoListIsKeptAsideBeforeTheListsStartAfresh) {
    const std::string damaged = "{\"CgkIvlmr0SimulComp\": {\"best\": 4";
    for (const bool oversized : {false, true}) {
        SCOPED_TRACE(oversized ? "oversized" : "damaged");
        std::filesystem::remove_all(cloud);
        std::filesystem::create_directories(cloud);
        if (oversized) {
            { std::ofstream out(cloud / "leaderboards.json"); }
            std::filesystem::resize_file(cloud / "leaderboards.json", engine::Files::defaultReadLimit + 1);
        } else {
            ASSERT_TRUE(engine::Files::writeAtomic(cloud / "leaderboards.json", damaged));
        }
        const auto size = std::filesystem::file_size(cloud / "leaderboards.json");
        engine::LogCapture log;
        auto program = start(log);
        ASSERT_TRUE(std::filesystem::exists(cloud / "leaderboards.json.bad"));
        EXPECT_EQ(std::filesystem::file_size(cloud / "leaderboards.json.bad"), size);
        if (!oversized) {
            EXPECT_EQ(engine::Files::readText(cloud / "leaderboards.json.bad").value(), damaged);
        }
        EXPECT_FALSE(leaderboards().empty()) << "afresh, with the sign-in's scores";
    }
}

// A count of submissions at the largest value stays there.
TEST_F(DamagedData, ACountOfSubmissionsStopsAtTheLargestValue) {
    {
        engine::LogCapture log;
        auto program = start(log);
    }
    constexpr auto kMost = std::numeric_limits<std::int64_t>::max();
    nlohmann::json boards = leaderboards();
    ASSERT_FALSE(boards.empty());
    for (auto& [id, board] : boards.items()) board["submissions"] = kMost;
    ASSERT_TRUE(engine::Files::writeAtomic(cloud / "leaderboards.json", boards.dump(2)));
    engine::LogCapture log;
    auto program = start(log);
    const nlohmann::json after = leaderboards();
    for (const auto& [id, board] : after.items())
        EXPECT_EQ(board.at("submissions").get<std::int64_t>(), kMost) << id;
}

// A cloud profile whose level, experience or balances are out of their ranges changes nothing: the
// local profile stays and the cloud copy is not written over.
TEST_F(DamagedData, ACloudProfileOutOfRangeChangesNothing) {
    struct Case {
        const char* what;
        int level, xp, credits, gems;
    };
    for (const Case c : {Case{"level -3", -3, 10, 100, 3}, Case{"a level beyond the table", 5000, 10, 100, 3},
                         Case{"negative experience", 2, -1, 100, 3},
                         Case{"more experience than the level holds", 2, 100000, 100, 3},
                         Case{"negative credits", 2, 10, -50, 3}, Case{"negative gems", 2, 10, 100, -1}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(cloud);
        PlayerData copy;
        copy.driverLevel = c.level;
        copy.playerXp = c.xp;
        copy.availableCredits = c.credits;
        copy.availableGems = c.gems;
        const auto bytes = SerializationCorvantis::Encode(copy);
        ASSERT_TRUE(engine::Files::writeAtomic(cloud / "PlayerData", std::span<const std::uint8_t>(bytes)));
        engine::LogCapture log;
        auto program = start(log);
        EXPECT_TRUE(log.contains("cloud PlayerData: the cloud copy is out of range")) << log.text();
        const PlayerData& p = *MainController::playerdata;
        EXPECT_EQ(p.driverLevel, 1);
        EXPECT_EQ(p.playerXp, 0);
        EXPECT_EQ(p.availableCredits, 100);
        EXPECT_EQ(p.availableGems, 3);
        EXPECT_EQ(engine::Files::readBytes(cloud / "PlayerData").value(), bytes)
            << "the cloud copy was written over";
    }
}

}  // namespace
