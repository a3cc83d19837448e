#include "game/core/SaveTextFile.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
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
engine::Status lockedFailure(std::string_view recordName) {
    return engine::fail("saved record " + std::string(recordName) +
                        " is not saved: its damaged file could not be kept aside");
}

engine::Status writeNow(std::string_view recordName, const std::filesystem::path& path,
                        const std::vector<std::uint8_t>& bytes) {
    if (lockedFiles().count(path) != 0) return lockedFailure(recordName);
    engine::Status written = engine::Files::writeAtomic(path, bytes);
    if (!written) engine::log::error("cannot save " + std::string(recordName) + ": " + written.error());
    return written;
}

// A frame's saves: the first save of a record in a frame is written at once; a record saved again
// in that frame waits for the frame's end (or the next read of any record, or the world's end)
// and is written once there with its last content. The waiting records are written in the order
// of their last saves.
struct FrameSaves {
    struct Waiting {
        std::string record;
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
    };
    long long frame = -1;
    bool hooked = false;
    std::set<std::filesystem::path> written;  // this frame
    std::vector<Waiting> waiting;

    FrameSaves() = default;
    FrameSaves(const FrameSaves&) = delete;
    FrameSaves& operator=(const FrameSaves&) = delete;
    ~FrameSaves() { flush(); }

    void flush() {
        auto due = std::move(waiting);
        waiting.clear();
        for (const Waiting& w : due) (void)writeNow(w.record, w.path, w.bytes);
    }
};

FrameSaves* frameSavesOf(engine::World* world) {
    if (!world) return nullptr;
    FrameSaves& saves = world->service<FrameSaves>();
    if (!saves.hooked) {
        saves.hooked = true;
        world->addFrameHook([&saves] { saves.flush(); });
    }
    return &saves;
}

// Writes what waits before a record is read, removed or looked for on disk; with `forget`, the
// next save of every record is written at once too.
void flushWaiting(bool forget = false) {
    if (engine::World* world = engine::World::currentOrNull())
        if (FrameSaves* saves = world->findService<FrameSaves>()) {
            saves->flush();
            if (forget) saves->written.clear();
        }
}
}  // namespace

engine::Status SaveTextFile::writeBytes(std::string_view recordName, const std::vector<std::uint8_t>& bytes) {
    const auto path = FilePath(recordName);
    if (lockedFiles().count(path) != 0) return lockedFailure(recordName);
    engine::World* world = engine::World::currentOrNull();
    if (!world || !world->inFrame()) return writeNow(recordName, path, bytes);
    FrameSaves& saves = *frameSavesOf(world);
    const long long frame = world->time().frameCount;
    if (saves.frame != frame) {
        saves.flush();
        saves.written.clear();
        saves.frame = frame;
    }
    if (saves.written.insert(path).second) return writeNow(recordName, path, bytes);
    std::erase_if(saves.waiting, [&](const FrameSaves::Waiting& w) { return w.path == path; });
    saves.waiting.push_back({std::string(recordName), path, bytes});
    return {};
}

void SaveTextFile::FlushPendingSaves() {
    flushWaiting(true);
}

std::unique_ptr<std::vector<std::uint8_t>> SaveTextFile::readBytes(std::string_view recordName,
                                                                   LoadOutcome* outcome) {
    flushWaiting();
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
    flushWaiting();
    const auto path = FilePath(recordName);
    if (!engine::Files::exists(path)) return;
    if (engine::Status removed = engine::Files::remove(path); !removed)
        engine::log::error("cannot delete " + std::string(recordName) + ": " + removed.error());
}

bool SaveTextFile::Exists(std::string_view recordName) {
    flushWaiting();
    return engine::Files::exists(FilePath(recordName));
}
