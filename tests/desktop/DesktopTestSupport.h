#pragma once
// Shared helpers of the windowed tests: a skip without a display, pixel reads and colour classes,
// and SDL mouse events pushed as the player's would arrive.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/Screenshot.h"

namespace desktoptest {

#define SKIP_WITHOUT_DISPLAY()                                                                          \
    do {                                                                                                \
        if (!engine::desktop::DesktopWindow::displayAvailable())                                        \
            GTEST_SKIP() << "no display (run under xvfb-run -a -s \"-screen 0 1280x720x24 -noreset\")"; \
    } while (0)

inline glm::ivec3 pixel(const engine::desktop::Image& img, int x, int yFromBottom) {
    x = glm::clamp(x, 0, img.width - 1);
    int y = glm::clamp(img.height - 1 - yFromBottom, 0, img.height - 1);
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Colour classes of drawn pixels: a lit lamp, a blue body, track ballast, green ground.
inline bool isRed(glm::ivec3 c) {
    return c.r > 200 && c.g < 40 && c.b < 40;
}
inline bool isBlue(glm::ivec3 c) {
    return c.b > 120 && c.b > c.r * 2 && c.b > c.g * 1.5;
}
inline bool isTrackBrown(glm::ivec3 c) {
    return c.r > c.g && c.g > c.b && c.r < 170 && c.r > 30;
}
inline bool isGreenGround(glm::ivec3 c) {
    return c.g > c.r && c.g > c.b;
}

// The program with a window and its arguments, its output dropped; the exit code, -1 when it crashed.
inline int runProgram(const std::string& args) {
    int status = std::system((std::string(VELMORA_BINARY) + " " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A point of the menus' 1920x1080 layout (y from the top) on the 1280x720 window (y from the bottom).
inline glm::ivec2 layoutPoint(int x, int yFromTop) {
    return {x * 2 / 3, (1080 - yFromTop) * 2 / 3};
}

// The menus' colours: the accent (a chosen card or choice, a main button's edge), a dark panel.
inline bool isAccent(glm::ivec3 c) {
    return c.r > 180 && c.g > 100 && c.g < 170 && c.b < 80;
}
inline bool isPanel(glm::ivec3 c) {
    return c.r < 45 && c.g < 55 && c.b < 70 && c.b > c.r;
}

// Opens a test's window on its world: no audio, the fixed frame time, each drawn frame kept. Frames
// the world runs by itself with the window open cost as much as drawn ones, so a test that runs
// up to a moment undrawn opens the window after it.
inline bool openTestWindow(engine::desktop::DesktopFrontEnd& fe) {
    engine::desktop::DesktopOptions options;
    options.audio = false;
    options.fixedFrameTime = true;
    if (!fe.open(options)) return false;
    fe.setKeepFrame(true);
    return true;
}

// A colour expected at a point of a screenshot.
struct Expect {
    const char* what;
    glm::ivec2 where;
    bool (*colour)(glm::ivec3);
};

// A screenshot whose colours were not what a test expected is kept, with the run logs of the data
// folders beside it (velmora.log), under the build's Testing/failed-shots, named after the test: the
// test's own folder is removed when it ends, and a rare failure has to be seen to be understood.
inline void keepFailedShot(const std::string& screenshot) {
    namespace fs = std::filesystem;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "test";
    const fs::path kept = fs::path(VELMORA_FAILED_SHOTS) / name;
    std::error_code ec;
    fs::create_directories(kept, ec);
    const fs::path shot(screenshot);
    fs::copy_file(shot, kept / shot.filename(), fs::copy_options::overwrite_existing, ec);
    int logs = 0;
    for (auto it = fs::recursive_directory_iterator(shot.parent_path(), ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->path().filename() == "velmora.log")
            fs::copy_file(it->path(), kept / (it->path().parent_path().filename().string() + ".log"),
                          fs::copy_options::overwrite_existing, ec),
                ++logs;
    std::cout << "kept the screenshot and " << logs << " run logs in " << kept.string() << "\n";
}

// Reads a 1280x720 screenshot and checks each expected colour at its point.
inline void expectColours(const std::string& screenshot, const std::vector<Expect>& expect) {
    engine::desktop::Image img = engine::desktop::readPng(screenshot);
    ASSERT_EQ(img.width, 1280);
    bool failed = false;
    for (const Expect& e : expect) {
        const glm::ivec3 c = pixel(img, e.where.x, e.where.y);
        failed |= !e.colour(c);
        EXPECT_TRUE(e.colour(c)) << e.what << " at " << e.where.x << "," << e.where.y << ": " << c.r << ","
                                 << c.g << "," << c.b;
    }
    if (failed) keepFailedShot(screenshot);
}

// SDL's window coordinates run down from the top; the engine's UI runs up from the bottom.
inline void pushMouse(Uint32 type, glm::vec2 ui, int windowHeight) {
    SDL_Event e{};
    e.type = type;
    int x = static_cast<int>(ui.x), y = windowHeight - 1 - static_cast<int>(ui.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

}  // namespace desktoptest
