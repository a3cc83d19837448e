#pragma once
// Upper case for UTF-8 text shown to the player: the Latin letters with their accents (ü → Ü,
// é → É, ł → Ł; ß → SS), Greek and Cyrillic; every other character is kept as it is.
#include <string>
#include <string_view>

namespace engine {

std::string upperCase(std::string_view utf8);

}  // namespace engine
