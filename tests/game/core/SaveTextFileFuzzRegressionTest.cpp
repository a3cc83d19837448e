// Saved-record files that the load path handled badly: each is refused without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SavedRecordFixture.h"
#include "engine/core/Log.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"

struct SaveTextFileFuzzRegression : SavedRecordTest {};

TEST_F(SaveTextFileFuzzRegression, AFileLargerThanAnyRecordIsSetAsideWithoutBeingRead) {
    // A damaged file of any size used to be read into memory whole before its size was looked at.
    const std::filesystem::path path = SaveTextFile::FilePath("PlayerData");
    std::ofstream(path).put('x');
    std::filesystem::resize_file(path, engine::DecodeLimits{}.maxBytes + 1);  // sparse: no disk used
    engine::LogCapture log;
    LoadOutcome outcome = LoadOutcome::loaded;
    EXPECT_EQ(SaveTextFile::LoadData<PlayerData>("PlayerData", &outcome), nullptr);
    EXPECT_EQ(outcome, LoadOutcome::unreadable);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path.string() + ".bad"), engine::DecodeLimits{}.maxBytes + 1);
    EXPECT_TRUE(log.contains("the file has 16777217 bytes, more than the 16777216 a record may have"))
        << log.text();
}
