#pragma once
// Sound clips by name, one library per world. A name is found, in this order: among the clips
// added; as a generated sound ("tone:FREQUENCY[:SECONDS[:WAVEFORM[:AMPLITUDE]]]" or
// "noise:SECONDS"); as "<folder>/<name>.wav" in the built-in resources folder, then in the folders
// added; last among the built-in sounds the program registers (made on first use), so that a WAV
// file of the same name replaces one.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class World;

class AudioClipLibrary {
  public:
    AudioClipLibrary();
    static AudioClipLibrary& of(World& world);
    static AudioClipLibrary& current();

    void add(std::shared_ptr<AudioClip> clip);
    void addSearchFolder(std::string folder);
    const std::vector<std::string>& addedFolders() const { return folders_; }
    // The clip (cached once found), or none with a warning in the log.
    std::shared_ptr<AudioClip> load(std::string_view name);
    void reset();

    // A built-in sound of the program: `make` builds it the first time a library asks for `name`.
    // Registrations outlive reset() (they are code, not content).
    static void registerBuiltin(std::string name, std::function<std::shared_ptr<AudioClip>()> make);
    static bool hasBuiltin(std::string_view name);

    // A generated sound from its name; none when the name is not one.
    static std::shared_ptr<AudioClip> generate(std::string_view name);

  private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::vector<std::string> folders_;
};

}  // namespace engine
