#pragma once
// The round-trip property of the binary record codec: a decoded record, encoded again, decodes to
// a record with the same encoding (fields the class lacks are dropped by the first decode, so the
// input's own bytes need not come back).
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/data/RecordCodec.h"

namespace fuzz {

template <engine::record::Record T>
void checkRecordRoundTrip(const T& decoded) {
    const std::vector<std::uint8_t> once = engine::encodeRecord(decoded);
    auto again = engine::decodeRecord<T>(once);
    if (!again) {
        std::fprintf(stderr, "re-encoded record does not decode: %s\n", again.error().c_str());
        FUZZ_CHECK(again.ok());
    }
    FUZZ_CHECK(engine::encodeRecord(**again) == once);
}

}  // namespace fuzz
