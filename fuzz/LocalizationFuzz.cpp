// A language file (from the streaming assets or fetched by URL) through the localisation loader's
// parser: the text is either refused with an error or gives rows that, written back as a language
// file, parse to the same rows.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/data/Json.h"
#include "game/core/LocalizationManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto rows = LocalizationManager::parse(fuzz::text(data, size));
    if (!rows) {
        FUZZ_CHECK(!rows.error().empty());
        return 0;
    }
    LocalizationData file;
    for (const LocalizedTextData& row : *rows) file.items.push_back({row.data, row.Value});
    const std::string written = engine::toJson(file).dump();
    auto again = LocalizationManager::parse(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again->size() == rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        FUZZ_CHECK((*again)[i].data == (*rows)[i].data);
        FUZZ_CHECK((*again)[i].Value == (*rows)[i].Value);
    }
    return 0;
}
