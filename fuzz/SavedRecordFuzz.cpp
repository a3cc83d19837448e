// One saved record's file through SaveTextFile's load path (built once per record class, with
// FUZZ_RECORD_CLASS and FUZZ_RECORD_FILE): the file's bytes either load as the record, or the file
// is moved aside as "<record>.dat.bad" and the record is absent. A loaded record saved again is
// exactly its encoding, and loads back to the same encoding.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "DataFolder.h"
#include "FuzzSupport.h"
#include "SavedRecords.h"
#include "engine/data/Files.h"
#include "game/core/SaveTextFile.h"

namespace {

using Record = FUZZ_RECORD_CLASS;
constexpr SaveGameEnum kRecord = SaveGameEnum::FUZZ_RECORD_FILE;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    fuzz::registerSavedRecords();
    fuzz::usePrivateDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = recordName(kRecord);
    const std::filesystem::path file = SaveTextFile::FilePath(name);
    const std::filesystem::path bad = file.string() + ".bad";
    std::error_code ec;
    std::filesystem::remove(bad, ec);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
    }

    LoadOutcome outcome = LoadOutcome::missing;
    std::shared_ptr<Record> loaded = SaveTextFile::LoadData<Record>(kRecord, &outcome);
    if (!loaded) {
        FUZZ_CHECK(outcome == LoadOutcome::unreadable);
        FUZZ_CHECK(!std::filesystem::exists(file));  // set aside, never left to be overwritten
        FUZZ_CHECK(std::filesystem::exists(bad));
        return 0;
    }
    FUZZ_CHECK(outcome == LoadOutcome::loaded);
    FUZZ_CHECK(std::filesystem::exists(file));  // a good file stays where it is

    const std::vector<std::uint8_t> encoded = SerializationCorvantis::Encode(*loaded);
    FUZZ_CHECK(SaveTextFile::SaveData(kRecord, *loaded).ok());
    auto written = engine::Files::readBytes(file);
    FUZZ_CHECK(written.ok() && *written == encoded);
    std::shared_ptr<Record> again = SaveTextFile::LoadData<Record>(kRecord, &outcome);
    FUZZ_CHECK(again != nullptr && outcome == LoadOutcome::loaded);
    FUZZ_CHECK(SerializationCorvantis::Encode(*again) == encoded);
    return 0;
}
