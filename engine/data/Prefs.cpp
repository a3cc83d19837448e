/*
 * Keeps typed values in memory and mirrors them to a JSON file. Apart from reset(), each call
 * first picks a store: the current world's or, without a world, one shared by the process. The
 * store reads its file the first time its values or path are needed. Changes touch only the map
 * and raise a dirty flag, and a flush then rewrites the whole file from the map. A world's store
 * is flushed by a frame hook and once more on destruction, while the process store waits for
 * save().
 */
#include "engine/data/Prefs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"
#include "engine/data/Paths.h"

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.json";
// Far more than any player's settings take; a larger file is treated as damaged, unread.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

using Value = std::variant<int, float, std::string>;

// Every change goes through values(), so dirty_ can be true only after load() has run. flush()
// relies on this: it uses path_ without loading first.
class PrefsStore {
  public:
    std::map<std::string, Value, std::less<>>& values() {
        load();
        return values_;
    }

    template <class T>
    const T* find(std::string_view key) {
        // A value of another type gives nullptr, just like a missing key. The pointer aims into
        // the map, so read it before the entry is changed or erased.
        auto& v = values();
        auto it = v.find(key);
        return it == v.end() ? nullptr : std::get_if<T>(&it->second);
    }

    void set(std::string_view key, Value value) {
        auto& v = values();
        auto it = v.find(key);
        // Equality covers the type too: int 1 over float 1.0 is a change, while int 1 over int 1
        // leaves the store clean and causes no write.
        if (it != v.end() && it->second == value) return;
        v.insert_or_assign(std::string(key), std::move(value));
        dirty_ = true;
    }

    void erase(std::string_view key) {
        auto& v = values();
        auto it = v.find(key);
        if (it == v.end()) return;
        v.erase(it);
        dirty_ = true;
    }

    void clear() {
        // values() loads the file before the test. Testing values_ directly would take a file not
        // yet read for an empty one, and its entries would survive the clear.
        if (values().empty()) return;
        values_.clear();
        dirty_ = true;
    }

    bool dirty() const { return dirty_; }

    std::filesystem::path path() {
        load();
        return path_;
    }

    Status flush() {
        if (!dirty_) return {};
        // The damaged file is still in place, and writing would destroy it. dirty_ stays set, so
        // later flushes return the same error.
        if (!writable_)
            return fail("preferences are not saved: '" + path_.string() + "' could not be kept aside");
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, value] : values_) {
            if (auto* i = std::get_if<int>(&value))
                out[key] = *i;
            else if (auto* f = std::get_if<float>(&value))
                out[key] = jsonio::shortestDouble(*f);
            else
                out[key] = std::get<std::string>(value);
        }
        Status written = Files::writeAtomic(path_, out.dump(2) + "\n");
        if (!written) {
            // The frame hook retries every frame because dirty_ stays set, so only the first
            // failure in a row is logged. A successful write arms the warning again.
            if (!failing_) log::warning("cannot save preferences: " + written.error());
            failing_ = true;
            return written;
        }
        failing_ = false;
        dirty_ = false;
        return {};
    }

  private:
    void load() {
        if (loaded_) return;
        // Set before the work starts, so a file that fails to load is not read or moved aside a
        // second time.
        loaded_ = true;
        // The path is fixed here: choosing another data folder later does not move a store that is
        // already loaded.
        path_ = Paths::persistentData() / kFileName;
        if (!Files::exists(path_)) return;
        std::string problem;
        if (auto text = Files::readText(path_, kMaxFileBytes); !text) {
            problem = text.error();
        } else if (auto parsed = parse(*text)) {
            values_ = std::move(*parsed);
            return;
        } else {
            problem = "not a preferences file";
        }
        values_.clear();
        auto aside = Files::moveAside(path_, ".bad");
        if (aside) {
            log::warning("unreadable preferences (" + problem + ") moved to '" + aside->string() +
                         "'; starting empty");
        } else {
            writable_ = false;
            log::error("unreadable preferences (" + problem + ") and " + aside.error() +
                       "; changes will not be saved");
        }
    }

    // All or nothing: one unusable value rejects the whole file. Skipping just that entry would
    // lose it for good at the next flush.
    static std::optional<std::map<std::string, Value, std::less<>>> parse(const std::string& text) {
        // The false turns parse exceptions off; bad text yields a discarded value instead.
        nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
        if (in.is_discarded() || !in.is_object()) return std::nullopt;
        std::map<std::string, Value, std::less<>> values;
        for (auto it = in.begin(); it != in.end(); ++it) {
            const nlohmann::json& v = it.value();
            // The number's spelling decides the type: 2 comes back as an int, 2.0 as a float.
            // Non-negative integers arrive unsigned and need their own test, since
            // 18446744073709551615 read as int64 would become -1 and pass. 2147483647 is accepted,
            // 2147483648 is not.
            if (v.is_number_integer()) {
                if (v.is_number_unsigned()
                        ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                        : !std::in_range<int>(v.get<std::int64_t>()))
                    return std::nullopt;
                values.emplace(it.key(), v.get<int>());
            } else if (v.is_number_float()) {
                // Beyond a float's range the value would become infinite, which JSON cannot hold:
                // the next save would write null and make the whole file unreadable.
                // The shortest text of the largest float reads back a hair above it: allow that,
                // and convert within range (a double beyond a float's range has no float value).
                const double d = v.get<double>();
                constexpr double kMax = std::numeric_limits<float>::max();
                // The largest float is about 3.40282347e38 and its short text 3.4028235e38 is
                // larger by one part in 10^8, inside the 1e-7 margin. The clamp then brings it
                // back to the largest float.
                if (!std::isfinite(d) || std::fabs(d) > kMax * (1.0 + 1e-7)) return std::nullopt;
                values.emplace(it.key(), static_cast<float>(std::clamp(d, -kMax, kMax)));
            } else if (v.is_string()) {
                values.emplace(it.key(), v.get<std::string>());
            } else {
                return std::nullopt;
            }
        }
        return values;
    }

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool writable_ = true;
    bool failing_ = false;
};

// The current world's preferences, written at the end of each frame and when the world ends.
struct WorldPrefs {
    PrefsStore store;
    bool hooked = false;
    // Catches changes made after the last frame hook ran.
    ~WorldPrefs() {
        if (store.dirty()) (void)store.flush();
    }
};

PrefsStore& processStore() {
    static PrefsStore store;
    return store;
}

PrefsStore& store() {
    World* world = World::currentOrNull();
    if (!world) return processStore();
    WorldPrefs& prefs = world->service<WorldPrefs>();
    // The hook keeps a reference to this service, so the object must stay where it is while the
    // world runs hooks. The flag keeps it to one hook per world.
    if (!prefs.hooked) {
        prefs.hooked = true;
        world->addFrameHook([&prefs] { (void)prefs.store.flush(); });
    }
    return prefs.store;
}

}  // namespace

int Prefs::getInt(std::string_view key, int defaultValue) {
    const int* v = store().find<int>(key);
    return v ? *v : defaultValue;
}

float Prefs::getFloat(std::string_view key, float defaultValue) {
    const float* v = store().find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = store().find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::setInt(std::string_view key, int value) {
    store().set(key, value);
}
void Prefs::setFloat(std::string_view key, float value) {
    store().set(key, value);
}
void Prefs::setString(std::string_view key, std::string_view value) {
    store().set(key, std::string(value));
}

bool Prefs::hasKey(std::string_view key) {
    // True for a value of any type, so getInt() can still return its default for a key reported
    // here.
    auto& v = store().values();
    return v.find(key) != v.end();
}

void Prefs::deleteKey(std::string_view key) {
    store().erase(key);
}
void Prefs::deleteAll() {
    store().clear();
}

Status Prefs::save() {
    return store().flush();
}
bool Prefs::dirty() {
    return store().dirty();
}
std::filesystem::path Prefs::filePath() {
    return store().path();
}

void Prefs::reset() {
    // Assigning a fresh store drops unsaved changes, because only ~WorldPrefs writes on
    // destruction. The world's hooked flag is left alone, so its existing hook serves the new
    // store and no second one is added.
    processStore() = PrefsStore{};
    if (World* world = World::currentOrNull()) {
        if (WorldPrefs* prefs = world->findService<WorldPrefs>()) prefs->store = PrefsStore{};
    }
}

}  // namespace engine
