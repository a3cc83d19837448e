// The cloud copy of a saved record (Base64 text of the record's bytes) read as each saved record
// class: the text is either refused or gives a record whose cloud text reads back to the same text.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "SavedRecords.h"

namespace {

struct ReadAs {
    std::string_view text;
    template <class T>
    void operator()(SaveGameEnum) const {
        auto decoded = SerializationCorvantis::DeSerialize<T>(text);
        if (!decoded) {
            FUZZ_CHECK(!decoded.error().empty());
            return;
        }
        T& record = **decoded;
        const std::string cloud = record.Serialize(record);
        FUZZ_CHECK(record.serializedString == cloud);
        auto again = SerializationCorvantis::DeSerialize<T>(cloud);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK((*again)->Serialize(**again) == cloud);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    fuzz::registerSavedRecords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::forEachSavedRecord(ReadAs{fuzz::text(data, size)});
    return 0;
}
