// The binary record codec on any bytes, with a schema that uses every field type: decoding either
// fails with an error or gives a record that survives a round trip.
#include <cstdint>

#include "FuzzSupport.h"
#include "RecordSchema.h"
#include "RoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    fuzz::registerSchema();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto node = engine::decodeRecord<fuzz::Node>(fuzz::bytes(data, size));
    if (node) {
        FUZZ_CHECK(*node != nullptr);
        fuzz::checkRecordRoundTrip(**node);
    } else {
        FUZZ_CHECK(!node.error().empty());
    }
    if (auto other = engine::decodeRecord<fuzz::Other>(fuzz::bytes(data, size)))
        fuzz::checkRecordRoundTrip(**other);
    return 0;
}
