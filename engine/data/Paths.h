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
    // ~/.local/share/velmora. Created on first use.
    // On its first use in a process the folder is made when missing, and temporary files left in it
    // by an interrupted write are removed.
    static Path persistentData();
    static void setPersistentData(const Path& folder);
    // Makes the data folder when missing and proves that a file can be created in it; an error
    // naming the folder and the cause otherwise (a file in its place, no permission, a full disk).
    static Status checkPersistentData();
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

    // Forgets every folder set, in the process-wide settings and in the current world.
    static void reset();
};

}  // namespace engine
