#pragma once
// A persistent data folder of the fuzzing process's own, for targets whose decoders read files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "engine/data/Paths.h"

namespace fuzz {

inline std::filesystem::path& dataFolder() {
    static std::filesystem::path folder;
    return folder;
}

inline void removeDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dataFolder(), ec);
}

// Makes a fresh folder (on tmpfs when there is one: every input is a file), removed when the
// process ends, and makes it the persistent data folder.
inline void usePrivateDataFolder() {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "velmora-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    dataFolder() = pattern;
    std::atexit(removeDataFolder);
    engine::Paths::setPersistentData(dataFolder());
}

}  // namespace fuzz
