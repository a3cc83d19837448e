#pragma once
// Base64 with the standard alphabet, padded, without line breaks (RFC 4648, section 4).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
  public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    static std::string encode(std::string_view bytes);
    // Strict: rejects characters outside the alphabet (whitespace included), a length that is not a
    // multiple of four, misplaced or excess padding and non-zero bits in the last character.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}  // namespace engine
