// Base64 text from outside (the cloud copies of saved records): decoding either fails or gives
// bytes whose encoding is the same text (strict decoding: one text per byte string). Any bytes
// encode to a text that decodes back to them.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/data/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    if (auto decoded = engine::Base64::decode(text)) {
        FUZZ_CHECK(decoded->size() ==
                   size / 4 * 3 - (size > 0 && text[size - 1] == '=') - (size > 1 && text[size - 2] == '='));
        FUZZ_CHECK(engine::Base64::encode(*decoded) == text);
    }

    const std::string encoded = engine::Base64::encode(fuzz::bytes(data, size));
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    auto back = engine::Base64::decode(encoded);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(std::vector<std::uint8_t>(data, data + size) == *back);
    return 0;
}
