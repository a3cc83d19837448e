// The career map and confirmation pages in a window, set up by the checked-in career script: the
// selected scenario's path drawn on the map (Kirchwald to Hohenfeld), then the confirmation page slid
// in with its stop rows, objective cards and Begin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "DesktopTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using desktoptest::Expect;
using desktoptest::isAccent;
using desktoptest::isPanel;
using desktoptest::layoutPoint;

bool isRed(glm::ivec3 c) {
    return c.r > 180 && c.g < 70 && c.b < 70;
}
bool isBlack(glm::ivec3 c) {
    return c.r < 25 && c.g < 25 && c.b < 25;
}
bool isBlue(glm::ivec3 c) {
    return c.r < 30 && c.g < 60 && c.b > 80;
}

}  // namespace

TEST(CareerPagesTest, TheMapDrawsTheSelectedPathAndTheConfirmationPageSlidesIn) {
    SKIP_WITHOUT_DISPLAY();
    const testsupport::TempFolder folder;  // a folder of its own: other runs of the suite may go on at once
    const std::filesystem::path& dir = folder.path();
    const std::string script = std::string(VELMORA_FIXTURES) + "/menus/career.input";
    struct Shot {
        int frames;
        std::vector<Expect> expect;
    };
    // The dot of station s sits at (1180, 120 + 128 (s - 1)); the line of a dot runs down to the next.
    const std::vector<Shot> shots = {
        {115,
         {{"Kirchwald's dot", layoutPoint(1180, 248), isRed},
          {"Hohenfeld's dot", layoutPoint(1180, 376), isRed},
          {"the line between them", layoutPoint(1180, 312), isRed},
          {"Aldenbrück's dot", layoutPoint(1180, 120), isBlack},
          {"Maranne's dot", layoutPoint(1180, 504), isBlack}}},
        {190,
         {{"the first stop row", layoutPoint(668, 337), isPanel},
          {"the first objective card", layoutPoint(1790, 505), isPanel},
          {"Begin", layoutPoint(1560, 900), isAccent}}},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.frames);
        const auto data = dir / ("data" + std::to_string(s.frames));
        const auto shot = dir / ("career" + std::to_string(s.frames) + ".png");
        ASSERT_EQ(desktoptest::runProgram("--frames " + std::to_string(s.frames) + " --input " + script +
                                          " --screenshot " + shot.string() + " --data-dir " + data.string()),
                  0);
        desktoptest::expectColours(shot.string(), s.expect);
    }
}

TEST(CareerPagesTest, TheProfileTabShowsTheDriverCardAndTheStatisticRows) {
    SKIP_WITHOUT_DISPLAY();
    const testsupport::TempFolder folder;  // a folder of its own: other runs of the suite may go on at once
    const std::filesystem::path& dir = folder.path();
    const auto shot = dir / "profile.png";
    ASSERT_EQ(desktoptest::runProgram("--frames 110 --input " + std::string(VELMORA_FIXTURES) +
                                      "/menus/profile.input" + " --screenshot " + shot.string() +
                                      " --data-dir " + (dir / "data").string()),
              0);
    desktoptest::expectColours(
        shot.string(), {{"the level badge", layoutPoint(412, 240), isAccent},
                        {"the English language picture", layoutPoint(1428, 78), isBlue},
                        {"the distance row's leaderboard strip", layoutPoint(405, 554), isAccent},
                        {"the current-streak row, without a leaderboard", layoutPoint(405, 654), isPanel},
                        {"the profile tab", layoutPoint(170, 540), isAccent}});
}
