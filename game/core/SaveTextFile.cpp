#include "game/core/SaveTextFile.h"

#include <cstdint>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"

std::filesystem::path SaveTextFile::FilePath(std::string_view recordName) {
    return engine::Paths::persistentData() / (std::string(recordName) + ".dat");
}

namespace {
// The files of records that could be neither read nor kept aside: never written over while the
// program runs, so the damaged bytes stay for the player or a maintainer to recover.
std::set<std::filesystem::path>& lockedFiles() {
    static std::set<std::filesystem::path> files;
    return files;
}
}  // namespace

engine::Status SaveTextFile::writeBytes(std::string_view recordName, const std::vector<std::uint8_t>& bytes) {
    const auto path = FilePath(recordName);
    if (lockedFiles().count(path) != 0)
        return engine::fail("saved record " + std::string(recordName) +
                            " is not saved: its damaged file could not be kept aside");
    engine::Status written = engine::Files::writeAtomic(path, bytes);
    if (!written) engine::log::error("cannot save " + std::string(recordName) + ": " + written.error());
    return written;
}

std::unique_ptr<std::vector<std::uint8_t>> SaveTextFile::readBytes(std::string_view recordName,
                                                                   LoadOutcome* outcome) {
    const auto path = FilePath(recordName);
    if (!engine::Files::exists(path)) {
        if (outcome) *outcome = LoadOutcome::missing;
        return nullptr;
    }
    // A file larger than any record could be is not read into memory at all.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::size_t limit = engine::DecodeLimits{}.maxBytes;
    if (!ec && size > limit) {
        setAside(recordName, "the file has " + std::to_string(size) + " bytes, more than the " +
                                 std::to_string(limit) + " a record may have");
        if (outcome) *outcome = LoadOutcome::unreadable;
        return nullptr;
    }
    auto bytes = engine::Files::readBytes(path, limit);
    if (!bytes) {
        setAside(recordName, bytes.error());
        if (outcome) *outcome = LoadOutcome::unreadable;
        return nullptr;
    }
    return std::make_unique<std::vector<std::uint8_t>>(std::move(bytes).value());
}

void SaveTextFile::setAside(std::string_view recordName, const std::string& reason) {
    const auto path = FilePath(recordName);
    auto moved = engine::Files::moveAside(path, ".bad");
    std::string line = "saved record " + std::string(recordName) + " is unreadable (" + reason + ")";
    if (moved) {
        line += "; kept as " + moved->filename().string() + " and treated as absent";
    } else {
        lockedFiles().insert(path);
        line += " and could not be kept aside (" + moved.error() +
                "); it will not be saved until the program starts again";
    }
    engine::log::error(line);
}

void SaveTextFile::RemovedData(std::string_view recordName) {
    const auto path = FilePath(recordName);
    if (!engine::Files::exists(path)) return;
    if (engine::Status removed = engine::Files::remove(path); !removed)
        engine::log::error("cannot delete " + std::string(recordName) + ": " + removed.error());
}

bool SaveTextFile::Exists(std::string_view recordName) {
    return engine::Files::exists(FilePath(recordName));
}
