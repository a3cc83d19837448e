#pragma once
// File access for the engine and the game. Failures come back as Status/Result values, never as
// exceptions. Every write is atomic: the bytes go to a new temporary file of an unpredictable name
// in the target's folder ("<name>.<16 hex digits>.tmp", created exclusively and never through a
// link), are flushed to disk and then renamed over the target, and the folder is flushed too, so
// a failed write leaves the old file intact. Below the data folder no write goes through a folder
// that is a link. Every read takes a regular file only (a FIFO or a device in its place
// is refused without waiting on it) and has a size limit, checked before the bytes are read.
#include <cstddef>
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

    // The most a read takes unless told otherwise: the size of the largest record.
    static constexpr std::size_t defaultReadLimit = std::size_t{16} << 20;

    // A file larger than `maxBytes` is not read; the error then says "too large".
    static Result<std::vector<std::uint8_t>> readBytes(const Path& path,
                                                       std::size_t maxBytes = defaultReadLimit);
    static Result<std::string> readText(const Path& path, std::size_t maxBytes = defaultReadLimit);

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
    // Keeps an unreadable file for inspection by renaming it to `<name><suffix>`, or to
    // `<name><suffix>.1`, `.2`, ... when that is taken (an older copy is never replaced), and
    // returns the new path.
    static Result<Path> moveAside(const Path& path, std::string_view suffix = ".bad");
    static Status createDirectories(const Path& path);
    // The names of a folder's entries, sorted.
    static Result<std::vector<std::string>> listDirectory(const Path& path);

    // Whether a file name is one of the temporary files an atomic write makes.
    static bool isTemporaryName(std::string_view name);
    // Removes the temporary files left in the folder and below it by a process that died while
    // writing (links are not followed); answers how many were removed.
    static int removeStaleTemporaries(const Path& folder);

    // --- test hooks
    // The next `count` writes fail after writing part of their temporary file.
    static void failNextWrites(int count);
    static int pendingWriteFailures();
    // The next `count` moves aside fail, as when the damaged file cannot be renamed.
    static void failNextMovesAside(int count);
    static void reset();
};

}  // namespace engine
