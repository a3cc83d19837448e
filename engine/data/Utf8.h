#pragma once
// UTF-8 code points: reading one at a time and writing them back.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The code point at `i`, moving `i` past it; a broken sequence reads as U+FFFD and one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& i);
void appendUtf8(std::string& out, char32_t c);

}  // namespace engine
