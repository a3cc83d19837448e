// Writes the seed inputs and dictionaries of every fuzz target:
//   fuzz_seeds fuzz        (writes fuzz/corpus/<target>/* and fuzz/dict/<target>.dict)
// Seeds: sample records (default and filled-in values, sharing objects) for the record codec and
// for each saved record's file, their Base64 text for the cloud copies and Base64 (with the
// RFC 4648 test vectors); copies of the test fixtures and the sample content for the prefab, route
// description and language-file targets; content packages of those.
// Dictionaries (tokens libFuzzer splices into inputs): the record formats' markers and every
// class and field name as the format writes a new name; for JSON, its punctuation, numbers at the
// edges of the ranges, and every key and short string of the target's seeds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RecordSchema.h"
#include "SampleRecords.h"
#include "engine/assets/ContentPackage.h"
#include "engine/data/Base64.h"
#include "engine/data/RecordCodec.h"
#include "nlohmann/json.hpp"
#if VELMORA_FUZZ_GAME
#include "SavedRecords.h"
#endif

namespace {

namespace fs = std::filesystem;

fs::path corpus;
fs::path dicts;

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

// --- dictionaries

using Tokens = std::set<std::string>;

void writeDict(const std::string& target, const Tokens& tokens) {
    fs::create_directories(dicts);
    std::ofstream out(dicts / (target + ".dict"), std::ios::trunc);
    out << "# Made by fuzz_seeds; libFuzzer splices these tokens into inputs.\n";
    for (const std::string& token : tokens) {
        if (token.empty()) continue;
        out << '"';
        for (unsigned char c : token) {
            if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
                out << c;
            } else {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out << hex;
            }
        }
        out << "\"\n";
    }
}

// A name as the record format writes it the first time: varint 0, varint length, bytes.
std::string newName(const std::string& name) {
    std::string token(1, '\0');
    std::uint32_t n = static_cast<std::uint32_t>(name.size());
    while (n >= 0x80) {
        token += static_cast<char>(n | 0x80);
        n >>= 7;
    }
    token += static_cast<char>(n);
    return token + name;
}

// Collects the field and class names of a record class and of the records it holds.
struct NameCollector {
    Tokens& names;
    int depth = 0;
    template <class F>
    void operator()(std::string_view name, F&) {
        names.insert(newName(std::string(name)));
        visit<F>();
    }
    template <class T>
    void visit() {
        using namespace engine::record;
        if constexpr (IsVector<T>::value) {
            visit<typename T::value_type>();
        } else if constexpr (IsShared<T>::value) {
            visit<typename T::element_type>();
        } else if constexpr (Record<T>) {
            if (const engine::RecordClass* c = engine::RecordRegistry::find<T>())
                names.insert(newName(c->name));
            if (depth >= 4) return;
            T record{};
            NameCollector nested{names, depth + 1};
            record.fields(nested);
        }
    }
};

template <class T>
void recordNames(Tokens& tokens) {
    NameCollector{tokens}.visit<T>();
}

Tokens recordTokens() {
    return {std::string("VREC\x01\x00", 6), ".END", std::string("\x00\x00\x00\x00", 4),
            std::string("\xFF\xFF\xFF\xFF", 4), std::string("\x00\x00\x10\x00", 4)};
}

Tokens jsonTokens() {
    return {
        "{",     "}",     "[",          "]",           ":",           ",",           "\"\"",
        "null",  "true",  "false",      "-0",          "0.5",         "1e39",        "-1e39",
        "1e-45", "1e308", "2147483647", "2147483648",  "-2147483649", "4294967296",  "18446744073709551616",
        "1e6",   "-1e6",  "1000001",    "\"\\u0000\"", "\"\\ud800\"", "\"#FF0000\"", "\"#00FF0080\""};
}

// Every key and short string of the JSON seeds of a target, quoted as in the text.
void seedTokens(const std::string& target, Tokens& tokens) {
    const fs::path folder = corpus / target;
    if (!fs::is_directory(folder)) return;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                tokens.insert(nlohmann::json(it.key()).dump());
                walk(it.value());
            }
        } else if (j.is_array()) {
            for (const auto& e : j) walk(e);
        } else if (j.is_string() && j.get<std::string>().size() <= 48) {
            tokens.insert(j.dump());
        }
    };
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto document = nlohmann::json::parse(text, nullptr, false);
        if (!document.is_discarded()) walk(document);
    }
}

Tokens jsonDict(const std::string& target) {
    Tokens tokens = jsonTokens();
    seedTokens(target, tokens);
    return tokens;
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
        std::fprintf(stderr, "usage: %s <fuzz folder>\n", argv[0]);
        return 2;
    }
    corpus = fs::path(argv[1]) / "corpus";
    dicts = fs::path(argv[1]) / "dict";

    fuzz::registerSchema();
    recordSeeds<fuzz::Node>("record_codec", "Node");
    recordSeeds<fuzz::Other>("record_codec", "Other");
    Tokens codec = recordTokens();
    recordNames<fuzz::Other>(codec);
    writeDict("record_codec", codec);

    const char* vectors[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    for (std::size_t i = 0; i < std::size(vectors); ++i)
        write("base64", "rfc-" + std::to_string(i), vectors[i]);

    write("prefs", "values.json",
          R"({"languageIndex": 2, "musicVolume": 0.75, "playerName": "Loco Pilot", "firstRun": 0,)"
          R"( "negative": -2147483648, "small": 1e-38, "text": "é
"})");
    write("prefs", "empty.json", "{}");
    writeDict("prefs", jsonDict("prefs"));

    copySeeds("prefab", "tests/fixtures/prefabs", ".json");
    Tokens prefab = jsonDict("prefab");
    prefab.insert({"\"@Cars/Wagon\"", "\"Body/Wheel#WheelData\"", "\"#TrackItem\"", "\".\"", "\"#\"", "\"/\"",
                   "\"@\""});
    writeDict("prefab", prefab);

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
    Tokens package = {std::string(reinterpret_cast<const char*>(engine::ContentPackage::magic), 8),
                      std::string("\x01\x00\x00\x00", 4), "prefab", "route"};
#if VELMORA_FUZZ_GAME
    fuzz::registerSavedRecords();
    fuzz::forEachSavedRecord(SavedRecordSeeds{});
    fuzz::forEachSavedRecord([&]<class T>(SaveGameEnum record) {
        Tokens tokens = recordTokens();
        recordNames<T>(tokens);
        writeDict("saved_" + recordName(record), tokens);
    });
    copySeeds("prefab_game", "assets/resources", ".json");
    Tokens prefabGame = jsonDict("prefab_game");
    writeDict("prefab_game", prefabGame);
    package.insert(prefabGame.begin(), prefabGame.end());
    copySeeds("route_description", "tests/fixtures/routes", ".json");
    copySeeds("route_description", "assets/packages/routes", ".json");
    copySeeds("localization", "assets/streaming", ".json");
    write("localization", "duplicates",
          R"({"items": [{"key": "VLM_Quit", "value": "Quit"}, {"key": "VLM_Quit", "value": "Leave"},)"
          R"( {"key": "", "value": "\u00e9\n"}], "version": 2})");
    writeDict("localization", jsonDict("localization"));
    // Every optional member of a route description once.
    write("route_description", "every-member.json", R"({"format": 1, "id": 7, "name": "All",
  "stations": [{"id": 1, "name": "North"}, {"id": 2, "name": "South"}],
  "tracks": [{"name": "Main", "points": [[0, 0, 0], [0, 0, 1200], [40, 0, 2500]]},
             {"name": "Side", "parallel": {"track": "Main", "from": 100, "toEnd": 300, "offset": -5,
                                           "offsetEnd": -8, "step": 25, "reverse": true}}],
  "switches": [{"name": "Points", "switched": true, "via": [[-1, 0, 150], [-3, 0, 170]],
                "ends": [{"track": "Main", "at": 140, "enter": "forward", "force": true},
                         {"track": "Side", "fromEnd": 20, "enter": "backward"}]}],
  "platforms": [{"station": 1, "platform": 1, "track": "Main", "type": "both", "side": "left",
                 "stops": [{"name": "North 1 B", "at": 300, "direction": "backward"},
                           {"at": 500, "direction": "forward"}]}],
  "signals": [{"name": "S1", "track": "Main", "at": 520, "direction": "backward"}],
  "boards": [{"name": "B1", "track": "Main", "at": 10, "forward": 40, "backward": -10}],
  "scenery": [{"station": 1, "name": "North station", "track": "Main", "fromEnd": 100,
               "layers": [["Scenery/PlatformBuilding"], [], [], ["Scenery/DistantHouses"]]}]})");
    Tokens route = jsonDict("route_description");
    route.insert({"\"forward\"", "\"backward\"", "\"left\"", "\"right\"", "\"passenger\"", "\"goods\"",
                  "\"both\"", "0.000001"});
    writeDict("route_description", route);
#endif
    writeDict("content_package", package);
    return 0;
}
