/*
 * Converts bytes to padded Base64 text and back, three bytes to four symbols at a time through a
 * 24-bit group. Both directions rest on one alphabet: encoding indexes it, and decoding looks
 * symbols up in a 256-entry reverse table built from it at compile time. Malformed text gives an
 * empty optional, and the bytes decoded up to that point are dropped.
 */
#include "engine/data/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    // -1 marks a byte outside the alphabet; zero could not, being the value of 'A'.
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left gives two symbols: 0x4D becomes 0x4D0000, whose top 6-bit groups are 19 and
    // 16, so "TQ==".
    if (rest == 1) {
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string Base64::encode(std::string_view bytes) {
    return encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The length is at least four here, so the second-last character exists. A third '=' is not
    // counted and fails the table lookup below.
    if (!text.empty() && text.back() == '=') padding = (text[text.size() - 2] == '=') ? 2 : 1;

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t symbols = last ? 4 - padding : 4;
        std::uint32_t n = 0;
        // Padded places shift in zeros, so n is a full 24-bit group and the byte shifts below fit
        // every case.
        for (std::size_t k = 0; k < 4; ++k) {
            std::int8_t value = 0;
            if (k < symbols) {
                value = kDecode[static_cast<unsigned char>(text[i + k])];
                if (value < 0) return std::nullopt;  // '=' in the middle lands here too
            }
            n = (n << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (symbols >= 3) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (symbols == 4) out.push_back(static_cast<std::uint8_t>(n));
        // The bits the padding stands for must be zero, so every byte string has one encoding.
        if (symbols == 2 && (n & 0xFFFF) != 0) return std::nullopt;
        if (symbols == 3 && (n & 0xFF) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace engine
