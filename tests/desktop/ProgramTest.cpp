// The velmora program with a window: a screenshot run writes the last frame and exits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DesktopTestSupport.h"

namespace {
int runProgram(const std::string& args) {
    int status = std::system((std::string(VELMORA_BINARY) + " " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(ProgramTest, AScreenshotRunWritesThePngOfItsLastFrameAndExits) {
    SKIP_WITHOUT_DISPLAY();
    auto dir = std::filesystem::temp_directory_path() / "velmora_program_test";
    std::filesystem::create_directories(dir);
    auto shot = dir / "shot.png";
    ASSERT_EQ(runProgram("--frames 5 --screenshot " + shot.string() + " --data-dir " + dir.string()), 0);
    engine::desktop::Image img = engine::desktop::readPng(shot.string());
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    std::filesystem::remove_all(dir);
}

TEST(ProgramTest, AScreenshotNeedsAFileAndAWindow) {
    EXPECT_EQ(runProgram("--headless --frames 1 --screenshot /tmp/velmora-never.png"), 2);
    EXPECT_FALSE(std::filesystem::exists("/tmp/velmora-never.png"));
    EXPECT_EQ(runProgram("--headless --frames 1 --screenshot"), 2);
}
