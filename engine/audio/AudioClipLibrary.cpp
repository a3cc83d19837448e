/*
 * Resolves a sound name to a shared clip and keeps it in clips_, so that later loads of that name
 * hand out the same object. load() tries that map, then generate(), which parses the name itself,
 * then the folders, then builtins(); the first hit is stored under the name asked for. Clips and
 * folders belong to one library and go with reset(), while builtins() is one map for the whole
 * process.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <charconv>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"

namespace engine {
namespace {
// Empty pieces are kept and there is always at least one, so parts[0] can be read even for an
// empty name: "tone:" gives "tone" and "". The pieces are views into `s` and must not outlive it.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// Made on the first call, so that a registration during static initialisation finds it ready.
std::map<std::string, std::function<std::shared_ptr<AudioClip>()>, std::less<>>& builtins() {
    static std::map<std::string, std::function<std::shared_ptr<AudioClip>()>, std::less<>> made;
    return made;
}

// The whole text has to be a number: "0.5s" stops at the s and fails, as does an empty piece.
bool number(std::string_view s, float& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}
}  // namespace

AudioClipLibrary::AudioClipLibrary() {
    reset();
}

AudioClipLibrary& AudioClipLibrary::of(World& world) {
    return world.service<AudioClipLibrary>();
}
AudioClipLibrary& AudioClipLibrary::current() {
    return of(World::current());
}

void AudioClipLibrary::reset() {
    clips_.clear();
    folders_.clear();
}

void AudioClipLibrary::add(std::shared_ptr<AudioClip> clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

void AudioClipLibrary::addSearchFolder(std::string folder) {
    folders_.push_back(std::move(folder));
}

void AudioClipLibrary::registerBuiltin(std::string name, std::function<std::shared_ptr<AudioClip>()> make) {
    builtins()[std::move(name)] = std::move(make);
}

bool AudioClipLibrary::hasBuiltin(std::string_view name) {
    return builtins().find(name) != builtins().end();
}

std::shared_ptr<AudioClip> AudioClipLibrary::generate(std::string_view name) {
    auto parts = split(name, ':');
    // "tone:440:0.5:square:0.2" splits into five parts: frequency 440, half a second, square,
    // amplitude 0.2. Parts left out keep the defaults below; one that does not parse refuses the
    // whole name.
    if (parts[0] == "tone" && parts.size() >= 2 && parts.size() <= 5) {
        float frequency = 0, seconds = 1, amplitude = 0.5f;
        Waveform waveform = Waveform::sine;
        if (!number(parts[1], frequency) || frequency <= 0) return nullptr;
        if (parts.size() >= 3 && (!number(parts[2], seconds) || seconds <= 0)) return nullptr;
        if (parts.size() >= 4 && !enumFromName(parts[3], waveform)) return nullptr;
        if (parts.size() >= 5 && (!number(parts[4], amplitude) || amplitude < 0 || amplitude > 1))
            return nullptr;
        return AudioClip::tone(std::string(name), frequency, seconds, amplitude, waveform);
    }
    if (parts[0] == "noise" && parts.size() == 2) {
        float seconds = 0;
        if (!number(parts[1], seconds) || seconds <= 0) return nullptr;
        return AudioClip::noise(std::string(name), seconds);
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClipLibrary::load(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> clip = generate(name);
    std::vector<std::string> folders{Paths::resources().string()};
    folders.insert(folders.end(), folders_.begin(), folders_.end());
    // An earlier folder wins. A file that is there but cannot be loaded ends the search with none,
    // without trying later folders or the built-in sounds.
    for (std::size_t i = 0; !clip && i < folders.size(); ++i) {
        std::filesystem::path path = std::filesystem::path(folders[i]) / (std::string(name) + ".wav");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string error;
        clip = AudioClip::loadWav(path.string(), &error);
        if (!clip) {
            log::warning(error);
            return nullptr;
        }
        clip->name = std::string(name);
    }
    if (auto b = builtins().find(name); !clip && b != builtins().end() && b->second) {
        clip = b->second();
        if (clip) clip->name = std::string(name);
    }
    if (!clip) {
        log::warning("sound \"" + std::string(name) + "\" not found");
        return nullptr;
    }
    // Only successes are stored, so a name that failed is looked up again next time.
    clips_[std::string(name)] = clip;
    return clip;
}

}  // namespace engine
