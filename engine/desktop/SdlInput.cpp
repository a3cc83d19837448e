/*
 * Translates SDL events into calls on the engine's Input. Key codes go through a table that yields
 * nothing for unmapped keys, mouse positions are flipped to a y that runs up, and buttons are
 * renumbered before they are passed on. No state is kept here between events, so what is held down
 * is known to Input alone. The result tells the caller whether the event was keyboard or mouse
 * input, even if it had no effect.
 */
#include "engine/desktop/SdlInput.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine::desktop {

std::optional<Key> keyFromSdl(int k) {
    // The range cases keep the offset from the first key: SDLK_c is SDLK_a + 2 and becomes Key::A
    // + 2. They rely on Key listing its letters, digits, function keys and keypad digits without
    // gaps and in SDL's order, so inserting an enumerator inside such a run breaks the mapping.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it does not fit this range and has its own case
    // below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // the device back key
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        case SDLK_BACKSLASH:
            return Key::Backslash;
        case SDLK_SEMICOLON:
            return Key::Semicolon;
        case SDLK_QUOTE:
            return Key::Quote;
        case SDLK_LEFTBRACKET:
            return Key::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return Key::RightBracket;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        case SDLK_KP_0:
            return Key::Keypad0;
        case SDLK_KP_PLUS:
            return Key::KeypadPlus;
        case SDLK_KP_MINUS:
            return Key::KeypadMinus;
        case SDLK_KP_MULTIPLY:
            return Key::KeypadMultiply;
        case SDLK_KP_DIVIDE:
            return Key::KeypadDivide;
        case SDLK_KP_PERIOD:
            return Key::KeypadPeriod;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        default:
            return std::nullopt;
    }
}

namespace {
// SDL counts the middle button before the right one, while here right is 1 and middle is 2; -1
// marks a button that is to be ignored.
int engineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}
glm::vec2 flip(int x, int y, int height) {
    // In a window 600 high, the top row 0 becomes 599 and the bottom row 599 becomes 0.
    return {static_cast<float>(x), static_cast<float>(height - 1 - y)};
}
}  // namespace

bool SdlInput::feed(Input& input, const SDL_Event& e, int height) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is swallowed, so a held key counts as one press; it is still reported as
            // input.
            if (e.key.repeat) return true;
            if (auto k = keyFromSdl(e.key.keysym.sym)) input.pressKey(*k);
            return true;
        case SDL_KEYUP:
            if (auto k = keyFromSdl(e.key.keysym.sym)) input.releaseKey(*k);
            return true;
        case SDL_MOUSEMOTION:
            input.setPointer(flip(e.motion.x, e.motion.y, height));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = engineButton(e.button.button);
            if (b < 0) return true;
            // The pointer moves first, so that the press or release happens at the event's own
            // position and not at that of the last motion.
            input.setPointer(flip(e.button.x, e.button.y, height));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.pointerDown(b);
            else
                input.pointerUp(b);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // Smooth wheels report fractions of a notch in preciseY; when it is zero the
            // whole-notch count is used.
            float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            // With flipped ("natural") scrolling SDL reports the opposite sign, and negating it
            // restores the usual direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            input.scroll(notches);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Key and button releases may go to another window after this, which would leave them
            // stuck down. The event still returns false because it concerns the window.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
            return false;
        default:
            return false;
    }
}

}  // namespace engine::desktop
