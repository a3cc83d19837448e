#include "engine/data/Base64.h"

#include <gtest/gtest.h>

using engine::Base64;

TEST(Base64Test, MatchesTheStandardTestVectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(plain), encoded);
        auto decoded = Base64::decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryLengthRemainder) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(255 - i));
    for (std::size_t length : {253u, 254u, 255u, 256u}) {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + length);
        const std::string text = Base64::encode(part);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(Base64::decode(text), part);
    }
}

TEST(Base64Test, RejectsMalformedText) {
    const char* bad[] = {
        "Zg",        // length not a multiple of four
        "Zg=",       // short padding
        "Z===",      // too much padding
        "====",      // padding only
        "Zg==Zg==",  // padding in the middle
        "=Zm9",      // padding first
        "Zm=v",      // padding inside a group
        "Zh==",      // non-zero bits under the padding
        "Zm9=",      // non-zero bits under the padding
        "Zm9v\n",    // line break
        "Zm 9",      // space
        "Zm9-",      // URL alphabet
        "Zm9\x80",   // not ASCII
    };
    for (const char* text : bad) EXPECT_FALSE(Base64::decode(text).has_value()) << text;
}
