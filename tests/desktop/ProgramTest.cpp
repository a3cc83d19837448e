// The velmora program with a window: a screenshot run writes the last frame and exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/glm.hpp>

#include "DesktopTestSupport.h"
#include "tests/support/HintsSeen.h"
#include "tests/support/TempFolder.h"

using desktoptest::runProgram;

TEST(ProgramTest, AScreenshotRunWritesThePngOfItsLastFrameAndExits) {
    SKIP_WITHOUT_DISPLAY();
    const testsupport::TempFolder folder;  // a folder of its own: other runs of the suite may go on at once
    const std::filesystem::path& dir = folder.path();
    auto shot = dir / "shot.png";
    ASSERT_EQ(runProgram("--frames 5 --screenshot " + shot.string() + " --data-dir " + dir.string()), 0);
    engine::desktop::Image img = engine::desktop::readPng(shot.string());
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
}

// A drive whose script holds W for a second once the levers show (throttle 50): the throttle meter
// is drawn at half its length, and the signal readout's lamp shows the next signal's aspect.
TEST(ProgramTest, ADriveShowsTheLeversTheMeterAndTheSignalLamp) {
    SKIP_WITHOUT_DISPLAY();
    const testsupport::TempFolder folder;  // a folder of its own: other runs of the suite may go on at once
    const std::filesystem::path& dir = folder.path();
    const auto script = dir / "hold-w.input";
    // The doors at the start platform are opened first (O); the levers show once boarding is over
    // and the pantograph is up (its clip runs 3.7 s).
    std::ofstream(script) << "300 press O\n302 release O\n1560 press W\n1620 release W\n";
    const auto shot = dir / "drive.png";
    testsupport::markHintsSeen(dir / "data");  // no hint's mask over the levers
    ASSERT_EQ(runProgram("--drive --frames 1625 --draw-from 1600 --input " + script.string() +
                         " --screenshot " + shot.string() + " --data-dir " + (dir / "data").string()),
              0);
    engine::desktop::Image img = engine::desktop::readPng(shot.string());
    ASSERT_EQ(img.width, 1280);
    auto pixel = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 4;
        return glm::ivec3(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]);
    };
    // The meter: 230 pixels from x 1030, its centre 70 pixels above the bottom.
    int lit = 0;
    for (int x = 1020; x < 1270; ++x) {
        const glm::ivec3 p = pixel(x, 720 - 70);
        if (p.g > 160 && p.r < 100 && p.b < 120) ++lit;
    }
    EXPECT_NEAR(lit, 115, 12);
    // The lamp at the left of the signal readout: red sits high, yellow in the middle, green low,
    // so the colour found down that column must match the height it is drawn at. (The next-task
    // banner may cover the top of the column: its grey is no lamp colour.)
    int lampY = -1;
    char lampColour = '?';
    for (int y = 15; y < 85 && lampY < 0; ++y) {
        const glm::ivec3 p = pixel(594, y);
        if (p.b > 80) continue;
        if (p.r > 200 && p.g < 60)
            lampColour = 'r';
        else if (p.r > 200 && p.g > 180)
            lampColour = 'y';
        else if (p.r < 80 && p.g > 180)
            lampColour = 'g';
        else
            continue;
        lampY = y;
    }
    ASSERT_GE(lampY, 0) << "no lit lamp in the signal readout";
    const char expected = lampY < 40 ? 'r' : (lampY < 60 ? 'y' : 'g');
    EXPECT_EQ(lampColour, expected) << "lamp found at y " << lampY;
}

TEST(ProgramTest, AScreenshotNeedsAFileAndAWindow) {
    EXPECT_EQ(runProgram("--headless --frames 1 --screenshot /tmp/velmora-never.png"), 2);
    EXPECT_FALSE(std::filesystem::exists("/tmp/velmora-never.png"));
    EXPECT_EQ(runProgram("--headless --frames 1 --screenshot"), 2);
}

// The cab's instrument panel seen from the driver's seat, with the instruments unlit and after
// Instruments (N): the locked item's offer is bought from the pause panel (which works the item once)
// and the drive resumed. Lit, the dial faces and lamps glow while the panel between them stays dark;
// it is the picture that lights, not the panel painted over in one colour.
TEST(ProgramTest, InstrumentsLightTheDialsAndLampsOfThePanel) {
    SKIP_WITHOUT_DISPLAY();
    const testsupport::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    struct Shot {
        const char* name;
        std::string script;
        engine::desktop::Image img;
    };
    // The doors opened (O) at the start platform; the driver's view comes once boarding is over.
    const std::string doors = "300 press O\n302 release O\n";
    Shot shots[] = {
        {"unlit", doors, {}},
        // N opens the Cab Light permit's offer; BUY opens its card on the pause panel; the card buys
        // it and Esc resumes the drive.
        {"lit",
         doors + "1500 press N\n1502 release N\n1530 click 799 600\n1550 click 810 310\n"
                 "1570 press Escape\n1572 release Escape\n",
         {}},
    };
    for (Shot& s : shots) {
        const auto data = dir / s.name;
        testsupport::markHintsSeen(data);  // no hint's mask over the cab
        const auto script = dir / (std::string(s.name) + ".input");
        std::ofstream(script) << s.script;
        const auto png = dir / (std::string(s.name) + ".png");
        ASSERT_EQ(runProgram("--drive --frames 1620 --draw-from 1600 --input " + script.string() +
                             " --screenshot " + png.string() + " --data-dir " + data.string()),
                  0)
            << s.name;
        s.img = engine::desktop::readPng(png.string());
        ASSERT_EQ(s.img.width, 1280) << s.name;
    }
    // The panel's right half below the windscreen, right of the door panel: two dials, two lamps.
    struct Counts {
        int glowing = 0, dark = 0;
        long brightness = 0;
    };
    auto count = [](const engine::desktop::Image& img) {
        Counts c;
        for (int x = 560; x < 860; ++x)
            for (int y = 80; y < 160; ++y) {  // from the bottom
                const glm::ivec3 p = desktoptest::pixel(img, x, y);
                const int high = std::max({p.r, p.g, p.b});
                c.glowing += high >= 245;
                c.dark += high < 70;
                c.brightness += p.r + p.g + p.b;
            }
        return c;
    };
    const Counts unlit = count(shots[0].img), lit = count(shots[1].img);
    const int area = 300 * 80;
    EXPECT_LT(unlit.glowing, area / 100) << "unlit, nothing on the panel glows";
    EXPECT_GT(lit.glowing, area / 10) << "lit, the dial faces and lamps glow";
    EXPECT_GT(lit.brightness, unlit.brightness + area * 60) << "the instruments are brighter lit";
    // The panel between the dials keeps its dark face: the light is the picture's, not a fill.
    EXPECT_GT(lit.dark, area / 5) << "lit, the panel between the dials stays dark";
    EXPECT_GT(unlit.dark, area / 5);
}
