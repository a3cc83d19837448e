#pragma once
// Where the program keeps and finds its files.
//
// The folders live in the current world (a world starts from the process-wide settings) or, when no
// world exists, in the process-wide settings themselves. Setting a folder with a world present
// changes that world only.
#include <filesystem>
#include <optional>

#include "engine/data/Result.h"

namespace engine {

class Paths {
  public:
    using Path = std::filesystem::path;

    // Saved records and settings: the `--data-dir` folder, else $XDG_DATA_HOME/velmora, else
    // ~/.local/share/velmora. On its first use in a process the folder is made when missing.
    static Path persistentData();
    static void setPersistentData(const Path& folder);
    // The program's hold on its data folder, before anything is written there: makes the folder
    // when missing, takes an exclusive advisory lock (flock) on its lock file for the life of the
    // process, removes the temporary files that interrupted writes left in it (only the holder
    // does: another copy's may be in flight) and proves that a file can be created in it. An error
    // otherwise: "another copy of Velmora is using DIR" when another process holds it, with nothing
    // written; else one naming the folder and the cause (a file in its place, no permission, a full
    // disk).
    static Status claimPersistentData();
    static constexpr const char* lockFileName = "velmora.lock";
    // The data folder when one was set or used already; nothing is made.
    static std::optional<Path> knownPersistentData();

    // Read-only content: the installed assets folder next to the executable (`assets/<sub>` or
    // `../share/velmora/<sub>`) when present, else the source tree's `assets/<sub>`.
    static Path streamingAssets();
    static void setStreamingAssets(const Path& folder);
    static Path resources();
    static void setResources(const Path& folder);
    static Path packages();
    static void setPackages(const Path& folder);

    // Forgets every folder set, in the process-wide settings and in the current world, and lets go
    // of a claimed folder.
    static void reset();
};

}  // namespace engine
