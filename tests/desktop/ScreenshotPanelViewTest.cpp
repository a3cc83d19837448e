// The screenshot panel in a window: F12 in a drive shows the drawn frame, smaller, in its frame over
// the paused drive, and Enter saves that picture; the panel's picture and the saved file are the same
// view the same way up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <glm/glm.hpp>

#include "DesktopTestSupport.h"
#include "tests/support/HintsSeen.h"
#include "tests/support/TempFolder.h"

namespace {

using desktoptest::pixel;
using desktoptest::runProgram;

// The mean colour of a rectangle of an image (pixels, y from the bottom).
glm::vec3 mean(const engine::desktop::Image& img, glm::ivec2 from, glm::ivec2 to) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = from.y; y < to.y; y += 2)
        for (int x = from.x; x < to.x; x += 2, ++n) sum += glm::vec3(pixel(img, x, y));
    return sum / static_cast<float>(std::max(n, 1));
}

TEST(ScreenshotPanelView, ThePanelShowsTheCaptureInItsFrameAndSaveWritesThatPicture) {
    SKIP_WITHOUT_DISPLAY();
    const testsupport::TempFolder folder;  // a folder of its own: other runs of the suite may go on at once
    const std::filesystem::path& dir = folder.path();
    const auto script = dir / "shot.input";
    std::ofstream(script) << "900 press F12\n901 release F12\n930 press Return\n931 release Return\n";
    const auto shot = dir / "panel.png";
    testsupport::markHintsSeen(dir / "data");
    ASSERT_EQ(runProgram("--drive --frames 960 --draw-from 880 --input " + script.string() +
                         " --screenshot " + shot.string() + " --data-dir " + (dir / "data").string()),
              0);
    const engine::desktop::Image panel = engine::desktop::readPng(shot.string());
    ASSERT_EQ(panel.width, 1280);
    std::filesystem::path saved;
    for (const auto& e : std::filesystem::directory_iterator(dir / "data" / "screenshots")) saved = e.path();
    const engine::desktop::Image picture = engine::desktop::readPng(saved.string());
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);

    // Round the frame the background is dark; the frame's border is light.
    const glm::ivec3 corner = pixel(panel, 20, 20), border = pixel(panel, 86, 360);
    EXPECT_LT(corner.r + corner.g + corner.b, 90) << corner.r << "," << corner.g << "," << corner.b;
    EXPECT_GT(border.r + border.g + border.b, 600) << border.r << "," << border.g << "," << border.b;

    // The left part of the picture's top and bottom quarters, in the file and in the panel (drawn at
    // 0.8734972 x 0.98 about the screen's centre), away from the buttons and the toast.
    const float s = 0.8734972f * 0.98f;
    auto onPanel = [&](glm::ivec2 p) {
        return glm::ivec2(glm::vec2(640.0f, 360.0f) + (glm::vec2(p) - glm::vec2(640.0f, 360.0f)) * s);
    };
    const glm::ivec2 regions[2][2] = {{{20, 560}, {350, 700}}, {{20, 20}, {350, 160}}};
    glm::vec3 inFile[2], inPanel[2];
    for (int i = 0; i < 2; ++i) {
        inFile[i] = mean(picture, regions[i][0], regions[i][1]);
        inPanel[i] = mean(panel, onPanel(regions[i][0]), onPanel(regions[i][1]));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(inPanel[i][c], inFile[i][c], 12.0f) << "region " << i << " channel " << c;
    }
    // Top and bottom differ, so that the comparison would see a picture upside down.
    EXPECT_GT(glm::length(inFile[0] - inFile[1]), 30.0f);
}

}  // namespace
