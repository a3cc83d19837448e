/*
 * Works out where the program keeps its data and finds its assets, and claims the data folder for
 * one process. Each path is resolved on first use and cached in a PathsState, either the current
 * world's or, without a world, the process-wide one. The folder lock is shared by the whole
 * process whatever world is current. Claiming prepares the folder, locks it, clears stale
 * temporaries and tries a write, in that order.
 */
#include "engine/data/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"

#ifndef VELMORA_SOURCE_ASSETS
#define VELMORA_SOURCE_ASSETS "assets"
#endif

namespace engine {
namespace {

// An empty optional means not resolved yet; the getters fill it on demand and the setters override
// it.
struct PathsState {
    std::optional<Paths::Path> persistent;
    // True once the folder was found or created; prepare() then skips the disk, so a folder
    // deleted later is not noticed.
    bool persistentMade = false;
    std::optional<Paths::Path> streaming;
    std::optional<Paths::Path> resources;
    std::optional<Paths::Path> packages;
};

PathsState& processState() {
    static PathsState state;
    return state;
}

// A world's folders start as a copy of the process-wide ones.
struct WorldPaths {
    PathsState state = processState();
};

PathsState& state() {
    if (World* world = World::currentOrNull()) return world->service<WorldPaths>().state;
    return processState();
}

// A relative XDG_DATA_HOME is ignored, as the XDG convention asks. With only HOME=/home/user set,
// the result is /home/user/.local/share/velmora.
Paths::Path defaultPersistentData() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && Paths::Path(xdg).is_absolute()) return Paths::Path(xdg) / "velmora";
    const char* home = std::getenv("HOME");
    if (home && *home) return Paths::Path(home) / ".local" / "share" / "velmora";
    log::warning("neither XDG_DATA_HOME nor HOME is set; keeping data in ./velmora-data");
    return std::filesystem::absolute("velmora-data");
}

// Reads the link Linux keeps to the running binary, so the result does not depend on the working
// directory; an empty path means it could not be read.
Paths::Path executableFolder() {
    std::error_code ec;
    Paths::Path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? Paths::Path() : exe.parent_path();
}

// Prefers folders beside the executable: for /opt/velmora/bin and "resources" it tries
// /opt/velmora/bin/assets/resources, then /opt/velmora/share/velmora/resources. The final fallback
// is returned without checking that it exists.
Paths::Path assetFolder(const char* sub) {
    const Paths::Path exeDir = executableFolder();
    if (!exeDir.empty()) {
        std::error_code ec;
        for (const Paths::Path& installed :
             {exeDir / "assets" / sub, exeDir / ".." / "share" / "velmora" / sub}) {
            if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal();
        }
    }
    return Paths::Path(VELMORA_SOURCE_ASSETS) / sub;
}

}  // namespace

namespace {
// Makes the folder on its first use in a process; the cause when it cannot be made.
std::optional<std::string> prepare(PathsState& s) {
    // Set before anything can fail, since callers dereference the path even when a problem is
    // returned.
    if (!s.persistent) s.persistent = defaultPersistentData();
    if (s.persistentMade) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::exists(*s.persistent, ec) && !std::filesystem::is_directory(*s.persistent, ec))
        return "it is not a folder";
    std::filesystem::create_directories(*s.persistent, ec);
    if (ec) return ec.message();
    s.persistentMade = true;
    return std::nullopt;
}

// The data folder this process holds, and the open lock file that holds it.
struct FolderLock {
    Paths::Path folder;
    int fd = -1;
    void release() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        folder.clear();
    }
};
FolderLock& heldLock() {
    static FolderLock lock;
    return lock;
}

// An exclusive advisory lock on the folder's lock file, kept open until the process ends (or
// another folder is claimed); it goes with the process however that ends.
Status lockFolder(const Paths::Path& folder, const std::string& cannot) {
    FolderLock& held = heldLock();
    // Claiming the same folder again keeps the lock; releasing and retaking it would leave a gap
    // for another process.
    if (held.fd >= 0 && held.folder == folder) return {};
    // The old lock goes first, so a failed claim of a different folder leaves the process holding
    // none.
    held.release();
    const Paths::Path file = folder / Paths::lockFileName;
    // O_CLOEXEC keeps the descriptor out of programs started with exec, which would otherwise hold
    // the lock after this process ends. O_NOFOLLOW makes the open fail if the file is a link.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail(cannot + "cannot open its lock file: " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return fail("another copy of Velmora is using " + folder.string());
        return fail(cannot + "cannot lock it: " + std::strerror(error));
    }
    held.fd = fd;
    held.folder = folder;
    return {};
}
}  // namespace

Paths::Path Paths::persistentData() {
    PathsState& s = state();
    // A failure is only logged and the path is still returned; persistentMade stays false, so the
    // next call tries again.
    if (auto problem = prepare(s))
        log::error("cannot create the data folder '" + s.persistent->string() + "': " + *problem);
    return *s.persistent;
}

Status Paths::claimPersistentData() {
    PathsState& s = state();
    std::optional<std::string> problem = prepare(s);
    const std::string cannot = "the data folder '" + s.persistent->string() + "' cannot be used: ";
    if (problem) return fail(cannot + *problem);
    // Must precede the cleanup, which would otherwise delete temporaries another running copy is
    // still writing.
    if (Status locked = lockFolder(*s.persistent, cannot); !locked) return locked;
    // Held by this process alone, the folder's temporary files are what interrupted writes left.
    const int stale = Files::removeStaleTemporaries(*s.persistent);
    if (stale > 0)
        log::warning("removed " + std::to_string(stale) + " temporary file(s) of an interrupted save");
    // A write of the same kind as every save, whose result is removed again.
    const Path probe = *s.persistent / ".velmora-write-check";
    if (Status written = Files::writeAtomic(probe, std::string_view()); !written)
        return fail(cannot + written.error());
    (void)Files::remove(probe);
    return {};
}

// Neither resolves nor creates anything; stays empty until the folder has been set or first used.
std::optional<Paths::Path> Paths::knownPersistentData() {
    return state().persistent;
}

void Paths::setPersistentData(const Path& folder) {
    PathsState& s = state();
    // Made absolute so that a later change of working directory does not move it. Clearing the
    // flag makes the next use create the new folder.
    s.persistent = std::filesystem::absolute(folder);
    s.persistentMade = false;
}

Paths::Path Paths::streamingAssets() {
    PathsState& s = state();
    if (!s.streaming) s.streaming = assetFolder("streaming");
    return *s.streaming;
}
void Paths::setStreamingAssets(const Path& folder) {
    state().streaming = folder;
}

Paths::Path Paths::resources() {
    PathsState& s = state();
    if (!s.resources) s.resources = assetFolder("resources");
    return *s.resources;
}
void Paths::setResources(const Path& folder) {
    state().resources = folder;
}

Paths::Path Paths::packages() {
    PathsState& s = state();
    if (!s.packages) s.packages = assetFolder("packages");
    return *s.packages;
}
void Paths::setPackages(const Path& folder) {
    state().packages = folder;
}

// Clears the process-wide state and the current world's copy, because state() prefers the latter
// and would go on serving old paths.
void Paths::reset() {
    heldLock().release();
    processState() = PathsState{};
    if (World* world = World::currentOrNull()) world->service<WorldPaths>().state = PathsState{};
}

}  // namespace engine
