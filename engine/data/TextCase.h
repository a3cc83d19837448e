#pragma once
// Upper case for UTF-8 text shown to the player: ASCII and the accented Latin letters of the
// station names and language files (ü → Ü, é → É); every other character is kept as it is (ß has
// no single-letter capital and stays).
#include <string>
#include <string_view>

namespace engine {

std::string upperCase(std::string_view utf8);

}  // namespace engine
