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

namespace {

int runProgram(const std::string& args) {
    int status = std::system((std::string(VELMORA_BINARY) + " " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A point of the 1920x1080 layout (y from the top) on the 1280x720 window (y from the bottom).
glm::ivec2 at(int x, int yFromTop) {
    return {x * 2 / 3, (1080 - yFromTop) * 2 / 3};
}
bool isRed(glm::ivec3 c) {
    return c.r > 180 && c.g < 70 && c.b < 70;
}
bool isBlack(glm::ivec3 c) {
    return c.r < 25 && c.g < 25 && c.b < 25;
}
bool isPanel(glm::ivec3 c) {
    return c.r < 45 && c.g < 55 && c.b < 70 && c.b > c.r;
}
bool isAccent(glm::ivec3 c) {
    return c.r > 180 && c.g > 100 && c.g < 170 && c.b < 80;
}

bool isBlue(glm::ivec3 c) {
    return c.r < 30 && c.g < 60 && c.b > 80;
}

struct Expect {
    const char* what;
    glm::ivec2 where;
    bool (*colour)(glm::ivec3);
};

}  // namespace

TEST(CareerPagesTest, TheMapDrawsTheSelectedPathAndTheConfirmationPageSlidesIn) {
    SKIP_WITHOUT_DISPLAY();
    const auto dir = std::filesystem::temp_directory_path() / "velmora_career_pages";
    std::filesystem::create_directories(dir);
    const std::string script = std::string(VELMORA_FIXTURES) + "/menus/career.input";
    struct Shot {
        int frames;
        std::vector<Expect> expect;
    };
    // The dot of station s sits at (1180, 120 + 128 (s - 1)); the line of a dot runs down to the next.
    const std::vector<Shot> shots = {
        {115,
         {{"Kirchwald's dot", at(1180, 248), isRed},
          {"Hohenfeld's dot", at(1180, 376), isRed},
          {"the line between them", at(1180, 312), isRed},
          {"Aldenbrück's dot", at(1180, 120), isBlack},
          {"Maranne's dot", at(1180, 504), isBlack}}},
        {190,
         {{"the first stop row", at(668, 337), isPanel},
          {"the first objective card", at(1790, 505), isPanel},
          {"Begin", at(1560, 900), isAccent}}},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.frames);
        const auto data = dir / ("data" + std::to_string(s.frames));
        const auto shot = dir / ("career" + std::to_string(s.frames) + ".png");
        ASSERT_EQ(runProgram("--frames " + std::to_string(s.frames) + " --input " + script +
                             " --screenshot " + shot.string() + " --data-dir " + data.string()),
                  0);
        engine::desktop::Image img = engine::desktop::readPng(shot.string());
        ASSERT_EQ(img.width, 1280);
        for (const Expect& e : s.expect) {
            const glm::ivec3 c = desktoptest::pixel(img, e.where.x, e.where.y);
            EXPECT_TRUE(e.colour(c)) << e.what << ": " << c.r << "," << c.g << "," << c.b;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(CareerPagesTest, TheProfileTabShowsTheDriverCardAndTheStatisticRows) {
    SKIP_WITHOUT_DISPLAY();
    const auto dir = std::filesystem::temp_directory_path() / "velmora_career_profile";
    std::filesystem::create_directories(dir);
    const auto shot = dir / "profile.png";
    ASSERT_EQ(runProgram("--frames 110 --input " + std::string(VELMORA_FIXTURES) + "/menus/profile.input" +
                         " --screenshot " + shot.string() + " --data-dir " + (dir / "data").string()),
              0);
    engine::desktop::Image img = engine::desktop::readPng(shot.string());
    ASSERT_EQ(img.width, 1280);
    const Expect expect[] = {{"the level badge", at(412, 240), isAccent},
                             {"the English language picture", at(1428, 78), isBlue},
                             {"the distance row's leaderboard strip", at(405, 554), isAccent},
                             {"the current-streak row, without a leaderboard", at(405, 654), isPanel},
                             {"the profile tab", at(170, 540), isAccent}};
    for (const Expect& e : expect) {
        const glm::ivec3 c = desktoptest::pixel(img, e.where.x, e.where.y);
        EXPECT_TRUE(e.colour(c)) << e.what << ": " << c.r << "," << c.g << "," << c.b;
    }
    std::filesystem::remove_all(dir);
}
