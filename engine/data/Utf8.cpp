/*
 * Decodes one code point at a time and encodes one back, working on raw bytes with no state
 * between calls.
 */
#include "engine/data/Utf8.h"

namespace engine {

// `i` must be below s.size(), as the first byte is read without a check.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n counts the bytes that follow the first one, -1 when c cannot start a sequence. For E2 82
    // AC, n is 2, the mask 0x3F >> 2 keeps 2 from E2, and the loop builds 0x20AC.
    const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool bad = n < 0 || i + static_cast<std::size_t>(n) >= s.size();
    char32_t cp = bad ? 0 : static_cast<char32_t>(n == 0 ? c : c & (0x3F >> n));
    for (int k = 1; !bad && k <= n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        bad = (cc & 0xC0) != 0x80;
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += bad ? 1 : static_cast<std::size_t>(n) + 1;
    return bad ? U'\uFFFD' : cp;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
