#pragma once
// Keyboard keys, with lookup by name for scripts and the command line.
#include <optional>
#include <string_view>

namespace engine {

// The device back key arrives as Escape.
// clang-format off
enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Up, Down, Left, Right,
    Space, Escape, Return, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket, Backquote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod, KeypadEnter,
    Count
};
// clang-format on

inline constexpr int keyCount = static_cast<int>(Key::Count);

// The key's own name ("A", "Digit1", "Escape", ...); "" for None and out-of-range values.
std::string_view keyName(Key key);
// Case-insensitive; besides the own names it takes "0".."9", "Esc", "Back", "Enter", "UpArrow" and the
// like, "Shift", "Ctrl"/"Control" and "Alt" (the left keys).
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
