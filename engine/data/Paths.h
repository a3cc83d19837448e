#pragma once
// Where the program keeps and finds its files.
//
// The folders live in the current world (a world starts from the process-wide settings) or, when no
// world exists, in the process-wide settings themselves. Setting a folder with a world present
// changes that world only.
#include <filesystem>

namespace engine {

class Paths {
  public:
    using Path = std::filesystem::path;

    // Saved records and settings: the `--data-dir` folder, else $XDG_DATA_HOME/velmora, else
    // ~/.local/share/velmora. Created on first use.
    static Path persistentData();
    static void setPersistentData(const Path& folder);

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
