/*
 * Converts between Key values and their text names. kNames is indexed by the numeric value of a
 * Key, so its order must match the enum, and a key added in one place needs its name at the same
 * position in the other. Lookup by name tries a lone digit, then kNames, then the aliases.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// clang-format off
constexpr std::array<std::string_view, keyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Up", "Down", "Left", "Right",
    "Space", "Escape", "Return", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash", "Backslash", "Semicolon", "Quote", "LeftBracket",
    "RightBracket", "Backquote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
    "Keypad9",
    "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod", "KeypadEnter",
};
// clang-format on

struct Alias {
    std::string_view name;
    Key key;
};
// Extra spellings. Those that name no side, such as "shift" or "ctrl", give the left key.
constexpr Alias kAliases[] = {
    {"esc", Key::Escape},           {"back", Key::Escape},
    {"enter", Key::Return},         {"uparrow", Key::Up},
    {"downarrow", Key::Down},       {"leftarrow", Key::Left},
    {"rightarrow", Key::Right},     {"shift", Key::LeftShift},
    {"ctrl", Key::LeftControl},     {"control", Key::LeftControl},
    {"alt", Key::LeftAlt},          {"del", Key::Delete},
    {"pgup", Key::PageUp},          {"pgdn", Key::PageDown},
    {"leftctrl", Key::LeftControl}, {"rightctrl", Key::RightControl},
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view keyName(Key key) {
    int i = static_cast<int>(key);
    if (i <= 0 || i >= keyCount) return {};
    return kNames[static_cast<std::size_t>(i)];
}

std::optional<Key> keyFromName(std::string_view name) {
    // Relies on the ten Digit keys being consecutive: "7" gives Digit0 + 7, which is Digit7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    // Starts at 1, so "None" is reported as unknown and not as a key.
    for (int i = 1; i < keyCount; ++i)
        if (equalsIgnoreCase(kNames[static_cast<std::size_t>(i)], name)) return static_cast<Key>(i);
    // "CTRL" matches no entry in kNames and gets here, where it yields LeftControl.
    for (const Alias& a : kAliases)
        if (equalsIgnoreCase(a.name, name)) return a.key;
    return std::nullopt;
}

}  // namespace engine
