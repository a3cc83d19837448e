#include "engine/data/TextCase.h"

#include "engine/data/Utf8.h"

namespace engine {
namespace {

// The capital of a letter of the UI's alphabets (Latin, Greek, Cyrillic), or the letter itself.
char32_t capital(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, not ÷
    if (c == 0xFF) return 0x178;                               // ÿ
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs its letters capital first, on even code points from U+0100 and on
        // odd ones in U+0139..U+0148 and U+0179..U+017E.
        const bool oddFirst = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool small = oddFirst ? (c % 2 == 0) : (c % 2 == 1);
        return small ? c - 1 : c;
    }
    if (c == 0x3C2) return 0x3A3;                   // final sigma
    if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;  // α..ω
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а..я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ
    return c;
}

}  // namespace

std::string upperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        const char32_t c = nextCodePoint(utf8, i);
        if (c == U'\uFFFD' && !(i - at == 3 && utf8.substr(at, 3) == "\uFFFD")) {
            out.append(utf8, at, i - at);  // a broken sequence is kept as it is
        } else if (c == 0xDF) {
            out += "SS";  // ß has no single-letter capital in use
        } else {
            appendUtf8(out, capital(c));
        }
    }
    return out;
}

}  // namespace engine
