// SDL events into engine::Input, without a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/desktop/SdlInput.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Takes x and y as SDL reports them, with y counted down from the top of the window.
SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
}  // namespace

TEST(SdlInputTest, KeysMapByNameAndEscapeAndBackAreTheBackKey) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {{SDLK_w, Key::W},          {SDLK_7, Key::Digit7},        {SDLK_F2, Key::F2},
                 {SDLK_UP, Key::Up},        {SDLK_ESCAPE, Key::Escape},   {SDLK_AC_BACK, Key::Escape},
                 {SDLK_KP_5, Key::Keypad5}, {SDLK_LSHIFT, Key::LeftShift}};
    for (const Case& c : cases) EXPECT_EQ(desktop::keyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    // A key without a counterpart in Key gives an empty optional, not some default key.
    EXPECT_FALSE(desktop::keyFromSdl(SDLK_CAPSLOCK).has_value());
}

TEST(SdlInputTest, PointerButtonsKeysAndWheelReachInputWithYUp) {
    World world;
    Input& input = Input::of(world);
    // Set before the press, so that the left button is also counted as a touch below.
    input.setMouseAsTouch(true);
    // The last argument is the window's height, needed to turn y over: 600 - 1 - 0 gives 599 here,
    // and 590 further down gives 9.
    desktop::SdlInput::feed(input, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 0), 600);
    desktop::SdlInput::feed(input, key(SDL_KEYDOWN, SDLK_ESCAPE), 600);
    desktop::SdlInput::feed(input, key(SDL_KEYDOWN, SDLK_ESCAPE, true), 600);  // auto-repeat: no new press
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    desktop::SdlInput::feed(input, wheel, 600);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 599));  // the top row of the window
    EXPECT_TRUE(input.getKeyDown(Key::Escape));
    EXPECT_FLOAT_EQ(input.mouseScrollDelta(), 2.0f);
    ASSERT_EQ(input.touchCount(), 1);  // the left button is the first touch
    // Moving to the next frame ends the "down" state, which lasts for one frame, while the key
    // itself stays held.
    world.runFrame();
    EXPECT_TRUE(input.getKey(Key::Escape));
    EXPECT_FALSE(input.getKeyDown(Key::Escape));
    desktop::SdlInput::feed(input, button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 0), 600);
    // Escape is still held and the right button now goes down with no release fed for either, so
    // the focus loss below has both a key and a button to let go.
    desktop::SdlInput::feed(input, button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 590), 600);
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_TRUE(input.getMouseButtonDown(1));
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 9));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Key and button releases made while another window has the focus may not reach this one, so
    // losing it must release whatever is held.
    desktop::SdlInput::feed(input, focus, 600);
    world.runFrame();
    EXPECT_FALSE(input.getKey(Key::Escape));
    EXPECT_FALSE(input.getMouseButton(1));
}
