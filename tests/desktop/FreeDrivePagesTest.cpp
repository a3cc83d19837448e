// The free-drive pages in a window: the cards, the chosen card and the summary cards are drawn where
// the layout puts them, and a mouse click on a coach card chooses it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "DesktopTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using desktoptest::Expect;
using desktoptest::isPanel;  // a summary card
using desktoptest::layoutPoint;
constexpr auto isChosen = desktoptest::isAccent;  // the selected colour

bool isCard(glm::ivec3 c) {  // the unselected colour
    return c.r > 200 && c.g > 200 && c.b > 200;
}

bool isSliderTrack(glm::ivec3 c) {
    return c.r < 70 && c.b > 70 && c.b > c.r + 20;
}
bool isPicture(glm::ivec3 c) {  // a stand-in picture, brighter than the panels
    return c.r + c.g + c.b > 240;
}

}  // namespace

TEST(FreeDrivePagesTest, EachPageDrawsItsCardsAndSummaryCardsAndAClickChoosesACoach) {
    SKIP_WITHOUT_DISPLAY();
    const testsupport::TempFolder folder;  // a folder of its own: other runs of the suite may go on at once
    const std::filesystem::path& dir = folder.path();
    const auto script = dir / "pages.input";
    // Free drive, Next to the coaches, a click on the goods wagons, the passenger coaches again,
    // Next to the start and the destination pages.
    std::ofstream(script) << "40 click 267 399\n60 click 1160 43\n80 click 623 447\n100 click 380 447\n"
                             "120 click 1160 43\n140 click 1160 43\n160 click 380 457\n180 click 1160 43\n"
                             "200 click 1160 43\n220 click 580 217\n240 click 1160 43\n";
    struct Shot {
        int frames;
        std::vector<Expect> expect;
    };
    // Card k of a grid starting at (400, top): its left part, below the picture and the texts.
    auto card = [](int k, int top, int height) { return layoutPoint(400 + k * 364 + 40, top + height - 12); };
    const std::vector<Shot> shots = {
        {55,
         {{"locomotive card 0 chosen", card(0, 220, 380), isChosen},
          {"locomotive card 1", card(1, 220, 380), isCard},
          {"locomotive summary", layoutPoint(530, 182), isPanel}}},
        {95,
         {{"coach card 1 chosen by the click", card(1, 220, 380), isChosen},
          {"coach card 0", card(0, 220, 380), isCard},
          {"coach summary", layoutPoint(530, 182), isPanel}}},
        {130,
         {{"start card 0 chosen", card(0, 300, 190), isChosen},
          {"start card 1", card(1, 300, 190), isCard},
          {"origin summary", layoutPoint(530, 182), isPanel}}},
        {150,
         {{"destination card 0 chosen", card(0, 300, 190), isChosen},
          {"destination card 1", card(1, 300, 190), isCard},
          {"destination summary", layoutPoint(830, 182), isPanel}}},
        {195,
         {{"weather card Clear chosen", layoutPoint(410, 425), isChosen},
          {"weather card Rain", layoutPoint(656, 425), isCard},
          {"weather summary", layoutPoint(530, 182), isPanel}}},
        {235,
         {{"time card Morning chosen", layoutPoint(410, 665), isChosen},
          {"time card Noon", layoutPoint(656, 665), isCard},
          {"the slider", layoutPoint(1450, 735), isSliderTrack}}},
        {255,
         {{"the first stop row", layoutPoint(1400, 560), isPanel},
          {"the locomotive's side view", layoutPoint(480, 395), isPicture},
          {"the origin summary card", layoutPoint(1000, 140), isPanel}}},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.frames);
        const auto data = dir / ("data" + std::to_string(s.frames));
        const auto shot = dir / ("page" + std::to_string(s.frames) + ".png");
        ASSERT_EQ(
            desktoptest::runProgram("--frames " + std::to_string(s.frames) + " --input " + script.string() +
                                    " --screenshot " + shot.string() + " --data-dir " + data.string()),
            0);
        desktoptest::expectColours(shot.string(), s.expect);
    }
}
