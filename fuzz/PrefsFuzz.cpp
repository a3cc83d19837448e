// The preferences file ("prefs.json" in the persistent folder, which the player or a crash can
// damage) through the preferences' loader: the file either loads, or is moved aside as
// "prefs.json.bad" and the preferences start empty. Loaded values, saved again, load back the same
// (and the written file is never one that the next start would have to set aside).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataFolder.h"
#include "FuzzSupport.h"
#include "engine/data/Prefs.h"

namespace {

std::filesystem::path file;
std::filesystem::path bad;

constexpr int kNoInt = -770001;
constexpr const char* kNoString = "\x01no value";

// What the preferences answer for a key, by every getter.
struct Answer {
    int i;
    float f;
    std::string s;
    bool has;
    bool operator==(const Answer& o) const {
        const bool sameFloat = f == o.f || (std::isnan(f) && std::isnan(o.f));
        return i == o.i && sameFloat && s == o.s && has == o.has;
    }
};

Answer ask(const std::string& key) {
    return {engine::Prefs::getInt(key, kNoInt), engine::Prefs::getFloat(key, -0.0f),
            engine::Prefs::getString(key, kNoString), engine::Prefs::hasKey(key)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    fuzz::usePrivateDataFolder();
    file = engine::Prefs::filePath();
    bad = file.string() + ".bad";
    engine::Prefs::reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Prefs::reset();
    std::error_code ec;
    std::filesystem::remove(bad, ec);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
    }

    // The keys the file names, when it is a JSON object at all.
    std::vector<std::string> keys;
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_object())
        for (auto it = document.begin(); it != document.end(); ++it) keys.push_back(it.key());

    const bool marked = engine::Prefs::hasKey("fuzz marker");  // loads the file
    std::vector<Answer> before;
    for (const std::string& key : keys) before.push_back(ask(key));
    if (std::filesystem::exists(bad)) {
        FUZZ_CHECK(!std::filesystem::exists(file));
        FUZZ_CHECK(!marked);
        for (const Answer& a : before) FUZZ_CHECK(!a.has);
        return 0;
    }

    // Save what was loaded (a change makes it write) and load it again.
    engine::Prefs::setString("fuzz marker", "saved");
    FUZZ_CHECK(engine::Prefs::save().ok());
    engine::Prefs::reset();
    FUZZ_CHECK(engine::Prefs::getString("fuzz marker") == "saved");
    FUZZ_CHECK(!std::filesystem::exists(bad));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "fuzz marker") continue;
        FUZZ_CHECK(ask(keys[i]) == before[i]);
    }
    engine::Prefs::reset();
    return 0;
}
