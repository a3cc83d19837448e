// Writes the seed inputs of every fuzz target into a corpus folder:
//   fuzz_seeds fuzz/corpus
// Sample records (default and filled-in values, sharing objects) for the record codec and for each
// saved record's file, their Base64 text for the cloud copies and Base64 (with the RFC 4648 test
// vectors); copies of the test fixtures and the sample content for the prefab, route description
// and language-file targets.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RecordSchema.h"
#include "SampleRecords.h"
#include "engine/assets/ContentPackage.h"
#include "engine/data/Base64.h"
#include "engine/data/RecordCodec.h"
#if VELMORA_FUZZ_GAME
#include "SavedRecords.h"
#endif

namespace {

namespace fs = std::filesystem;

fs::path corpus;

void write(const std::string& target, const std::string& name, std::string_view bytes) {
    const fs::path folder = corpus / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        std::exit(1);
    }
}

void write(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    write(target, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Records of one class: the default value and three samples, each also as cloud text (in
// `cloudTarget` too, when given).
template <class T>
void recordSeeds(const std::string& target, const std::string& className,
                 const std::string& cloudTarget = {}) {
    std::vector<std::vector<std::uint8_t>> encoded;
    encoded.push_back(engine::encodeRecord(T{}));
    for (int variant = 0; variant < 3; ++variant)
        encoded.push_back(engine::encodeRecord(fuzz::sampleRecord<T>(variant)));
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const std::string name = className + "-" + std::to_string(i);
        write(target, name, encoded[i]);
        write("base64", name, engine::Base64::encode(encoded[i]));
        if (!cloudTarget.empty()) write(cloudTarget, name, engine::Base64::encode(encoded[i]));
    }
}

// The files with `extension` below a folder of the source tree, by relative path without the
// extension, in path order.
std::vector<std::pair<std::string, std::string>> sourceFiles(const fs::path& from,
                                                             const std::string& extension) {
    std::vector<std::pair<std::string, std::string>> files;
    const fs::path root = fs::path(VELMORA_SOURCE_ROOT) / from;
    if (!fs::is_directory(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files.emplace_back(fs::relative(entry.path(), root).replace_extension().string(), std::move(bytes));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Copies those files, named by their relative path.
void copySeeds(const std::string& target, const fs::path& from, const std::string& extension) {
    for (auto& [path, bytes] : sourceFiles(from, extension)) {
        std::string name = path + extension;
        std::replace(name.begin(), name.end(), '/', '-');
        write(target, name, bytes);
    }
}

// A content package of the files below a folder, each an asset of `kind` named by its path. Files
// larger than 16 KiB are left out: long seeds make the fuzzer try long inputs throughout.
void packageSeed(const std::string& id, const fs::path& from, const std::string& kind) {
    engine::PackageContents contents;
    contents.id = id;
    for (auto& [path, bytes] : sourceFiles(from, ".json"))
        if (bytes.size() <= 16 * 1024) contents.assets.push_back({path, kind, bytes});
    if (!contents.assets.empty()) write("content_package", id, engine::ContentPackage::encode(contents));
}

#if VELMORA_FUZZ_GAME
struct SavedRecordSeeds {
    template <class T>
    void operator()(SaveGameEnum record) const {
        recordSeeds<T>("saved_" + recordName(record), recordName(record), "cloud_records");
    }
};
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    corpus = argv[1];

    fuzz::registerSchema();
    recordSeeds<fuzz::Node>("record_codec", "Node");
    recordSeeds<fuzz::Other>("record_codec", "Other");

    const char* vectors[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    for (std::size_t i = 0; i < std::size(vectors); ++i)
        write("base64", "rfc-" + std::to_string(i), vectors[i]);

    copySeeds("prefab", "tests/fixtures/prefabs", ".json");

    write("content_package", "empty", engine::ContentPackage::encode({"empty", {}}));
    write("content_package", "mixed",
          engine::ContentPackage::encode(
              {"mixed",
               {{"Loco", "prefab", R"({"name": "Loco", "children": [{"name": "Cab"}]})"},
                {"Broken", "prefab", "{"},
                {"Unknown", "no-such-kind", "data"}}}));
    packageSeed("fixtures", "tests/fixtures/prefabs", "prefab");
    const fs::path resources = fs::path(VELMORA_SOURCE_ROOT) / "assets/resources";
    if (fs::is_directory(resources))
        for (const auto& folder : fs::directory_iterator(resources))
            if (folder.is_directory())
                packageSeed("resources-" + folder.path().filename().string(),
                            fs::relative(folder.path(), VELMORA_SOURCE_ROOT), "prefab");
    packageSeed("routes", "assets/packages/routes", "route");
#if VELMORA_FUZZ_GAME
    fuzz::registerSavedRecords();
    fuzz::forEachSavedRecord(SavedRecordSeeds{});
    copySeeds("prefab_game", "assets/resources", ".json");
    copySeeds("route_description", "tests/fixtures/routes", ".json");
    copySeeds("route_description", "assets/packages/routes", ".json");
    copySeeds("localization", "assets/streaming", ".json");
    write("localization", "duplicates",
          R"({"items": [{"key": "VLM_Quit", "value": "Quit"}, {"key": "VLM_Quit", "value": "Leave"},)"
          R"( {"key": "", "value": "\u00e9\n"}], "version": 2})");
#endif
    return 0;
}
