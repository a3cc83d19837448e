#pragma once
// File access for the engine and the game. Failures come back as Status/Result values, never as
// exceptions. Every write is atomic: the bytes go to a temporary file in the target's folder, are
// flushed to disk and then renamed over the target, so a failed write leaves the old file intact.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Result.h"

namespace engine {

class Files {
  public:
    using Path = std::filesystem::path;

    static Result<std::vector<std::uint8_t>> readBytes(const Path& path);
    static Result<std::string> readText(const Path& path);

    // Creates missing parent folders, then replaces the target atomically.
    static Status writeAtomic(const Path& path, std::span<const std::uint8_t> bytes);
    static Status writeAtomic(const Path& path, std::string_view text);

    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);
    // Removes a file or an empty folder; removing nothing is no error.
    static Status remove(const Path& path);
    // Removes a file or a folder with everything in it; removing nothing is no error.
    static Status removeAll(const Path& path);
    // Renames, replacing an existing target file; falls back to copy and remove across devices.
    static Status move(const Path& from, const Path& to);
    static Status rename(const Path& from, const Path& to) { return move(from, to); }
    // Keeps an unreadable file for inspection by renaming it to `<name><suffix>` (replacing an
    // older copy) and returns the new path.
    static Result<Path> moveAside(const Path& path, std::string_view suffix = ".bad");
    static Status createDirectories(const Path& path);
    // The names of a folder's entries, sorted.
    static Result<std::vector<std::string>> listDirectory(const Path& path);

    // --- test hooks
    // The next `count` writes fail after writing part of their temporary file.
    static void failNextWrites(int count);
    static int pendingWriteFailures();
    static void reset();
};

}  // namespace engine
