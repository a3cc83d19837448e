// `velmora --input FILE`: the script file is read, checked and played into the world's input.
#include <gtest/gtest.h>

#include <fstream>

#include "app/InputFile.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/support/TempFolder.h"

namespace {

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is returned. A second call in the same folder overwrites the first
// script.
std::string writeFile(const testsupport::TempFolder& folder, const std::string& text) {
    const std::string path = (folder / "drive.input").string();
    std::ofstream(path) << text;
    return path;
}

TEST(InputFileTest, PlaysTheScriptInItsFrames) {
    testsupport::TempFolder folder;
    engine::World world;
    const std::string file = writeFile(folder, "# hold W for two frames\n3 press W\n5 release W\n");
    ASSERT_TRUE(app::playInputFile(world, file));
    engine::Input& input = engine::Input::of(world);
    std::vector<long long> held;  // the frames that see W held
    // The key is sampled before each runFrame, under the frame number current at that moment. A
    // press at 3 and a release at 5 must give 3 and 4: the press counts in its own frame, the
    // release ends the hold in its own.
    for (int i = 0; i < 8; ++i) {
        if (input.getKey(engine::Key::W)) held.push_back(input.frame());
        world.runFrame();
    }
    EXPECT_EQ(held, (std::vector<long long>{3, 4}));
}

TEST(InputFileTest, AMissingOrMalformedFileIsRefusedWithItsName) {
    testsupport::TempFolder folder;
    engine::World world;
    const std::string missing = (folder / "none.input").string();
    auto absent = app::readInputScript(missing);
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.error().find(missing), std::string::npos) << absent.error();

    const std::string bad = writeFile(folder, "3 press W\n4 hold W\n");
    engine::Status played = app::playInputFile(world, bad);
    ASSERT_FALSE(played);
    EXPECT_NE(played.error().find(bad), std::string::npos) << played.error();
    EXPECT_NE(played.error().find("2"), std::string::npos) << played.error();
    // The valid press on the first line must not be queued either: a script is played whole or not
    // at all.
    EXPECT_EQ(engine::Input::of(world).pendingScriptEvents(), 0u);
}

}  // namespace
