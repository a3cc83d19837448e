/*
 * Reads, writes, moves and lists files, handing failures back as error values with a readable
 * message. Reads are bounded by a size limit. Writes go to a randomly named temporary file in the
 * target's folder, which is flushed and then renamed over the target, so a reader sees the old
 * content or the new, not a mixture. The folder is held open as a descriptor throughout, and
 * creating, renaming and deleting the temporary all go through it. Two process-wide counters let
 * writes and moves aside fail on request, and leftover temporaries are recognised by the shape of
 * their names.
 */
#include "engine/data/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/data/Paths.h"

namespace engine {
namespace {

// Each counter is the number of coming calls that shall fail; a simulated failure takes one off,
// and zero means normal work.
struct FileFaults {
    int failWrites = 0;
    int failMovesAside = 0;
};

// More kept copies of one damaged file than anyone will look at: a sign of a loop, not damage.
constexpr unsigned kMaxAsideCopies = 1000;
FileFaults& faults() {
    static FileFaults state;
    return state;
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}
// Reads errno as it stands, so it has to be called before another system call can change it.
std::string errnoText() {
    return std::strerror(errno);
}

Error ioError(std::string_view what, const std::filesystem::path& path, const std::error_code& ec) {
    return fail(std::string(what) + " " + quoted(path) + ": " + ec.message());
}

// A write may take only part of the data, so this loops with what is left until nothing is. An
// interrupted call is repeated; on other errors errno is left for the caller's message.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// An open file descriptor, closed when it goes.
struct FileHandle {
    int fd = -1;
    FileHandle() = default;
    explicit FileHandle(int f) : fd(f) {}
    // The source is left with -1, so its destructor does not close the descriptor that has moved
    // here.
    FileHandle(FileHandle&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            close();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    ~FileHandle() { close(); }
    explicit operator bool() const { return fd >= 0; }
    // The descriptor is set to -1 before the close, so a second call, or the destructor, does
    // nothing. True when there was nothing to close; false means the system reported an error.
    bool close() { return fd < 0 || ::close(std::exchange(fd, -1)) == 0; }
};

Error tooLarge(const std::filesystem::path& path, std::uintmax_t size, std::size_t limit) {
    return fail("cannot read " + quoted(path) + ": too large (" + std::to_string(size) +
                " bytes, more than the " + std::to_string(limit) + " allowed)");
}

std::string randomToken() {
    std::uint64_t value = 0;
    // Without random bytes from the system, the process number, the time and a counter are mixed;
    // the counter keeps tokens apart within one second.
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        static std::uint64_t counter = 0;
        value = (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(::time(nullptr)) ^
                (++counter * 0x9E3779B97F4A7C15ull);
    }
    // Sixteen zero-padded lowercase digits and the terminator: 255 gives "00000000000000ff".
    // isTemporaryName expects this form, so the two must change together.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The folder a file is written in, opened (and made when missing). Below the data folder every
// step is opened without following links, so a link planted there cannot send the write elsewhere.
Result<FileHandle> openFolderOf(const std::filesystem::path& file) {
    // Normalising resolves ".." in the text before the comparison with the data folder:
    // "/data/a/../../etc/x" counts as "/etc/x", outside "/data".
    const std::filesystem::path target = std::filesystem::absolute(file).lexically_normal();
    const std::filesystem::path folder = target.parent_path();
    std::optional<std::filesystem::path> root = Paths::knownPersistentData();
    std::filesystem::path below;
    if (root) {
        *root = std::filesystem::absolute(*root).lexically_normal();
        below = folder.lexically_relative(*root);
        // A folder outside the data folder, or no known data folder, drops the root: the folder is
        // then made and opened in one go, following links. For "/data/saves/x" under "/data",
        // below is "saves"; for "/data/x" it is ".", which the walk skips.
        if (below.empty() || *below.begin() == "..") root.reset();
    }
    const std::filesystem::path start = root ? *root : folder;
    if (Status made = Files::createDirectories(start); !made) return fail(made.error());
    FileHandle current(::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current) return fail("cannot open folder " + quoted(start) + ": " + errnoText());
    if (!root) return current;

    std::filesystem::path walked = *root;
    for (const std::filesystem::path& part : below) {
        if (part == ".") continue;
        walked /= part;
        // A name that exists already is fine here; the open that follows checks that it is a real
        // folder.
        if (::mkdirat(current.fd, part.c_str(), 0755) != 0 && errno != EEXIST)
            return fail("cannot create folder " + quoted(walked) + ": " + errnoText());
        // Opened relative to the parent's descriptor, not by full path, so renaming or replacing a
        // folder already walked cannot redirect this step.
        FileHandle next(::openat(current.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            // The open has failed already; this look only decides whether the message can name a
            // link as the cause.
            struct stat info {};
            if (::fstatat(current.fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
                return fail("refusing to write " + quoted(file) + ": the folder " + quoted(walked) +
                            " in the data folder is a link");
            return fail("cannot open folder " + quoted(walked) + ": " + errnoText());
        }
        current = std::move(next);
    }
    return current;
}

}  // namespace

Result<std::vector<std::uint8_t>> Files::readBytes(const Path& path, std::size_t maxBytes) {
    std::error_code ec;
    // Gives folders a clearer message. A missing path yields false here and is reported by the
    // open below.
    if (std::filesystem::is_directory(path, ec)) return fail("cannot read " + quoted(path) + ": is a folder");
    // Opened without waiting (a FIFO would block the open until a writer came) and read only when
    // it is a plain file: a FIFO, a device or a socket in its place is no file to read.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file) return fail("cannot open " + quoted(path) + ": " + errnoText());
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return fail("cannot read " + quoted(path) + ": " + errnoText());
    if (!S_ISREG(info.st_mode)) return fail("cannot read " + quoted(path) + ": not a regular file");
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) return tooLarge(path, size, maxBytes);
    // The file may grow while it is read: never take more than the limit and one byte.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t filled = 0;
    for (;;) {
        // A full buffer must grow before the next read, since a read of zero bytes returns 0 and
        // would pass for the end of the file. A 10-byte file fills its buffer, grows it to 4096
        // (or the limit plus one, if less), reads 0 and is cut back to 10.
        if (filled == bytes.size()) {
            // The buffer exceeds the limit only by its one extra byte, and being full means that
            // byte was really read.
            if (bytes.size() > maxBytes) return tooLarge(path, bytes.size(), maxBytes);
            bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot read " + quoted(path) + ": " + errnoText());
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > maxBytes) return tooLarge(path, filled, maxBytes);
    bytes.resize(filled);
    return bytes;
}

Result<std::string> Files::readText(const Path& path, std::size_t maxBytes) {
    auto bytes = readBytes(path, maxBytes);
    if (!bytes) return fail(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

Status Files::writeAtomic(const Path& path, std::span<const std::uint8_t> bytes) {
    // A path ending in a slash has no file name.
    if (path.filename().empty()) return fail("cannot write " + quoted(path) + ": no file name");
    Result<FileHandle> opened = openFolderOf(path);
    if (!opened) return fail(opened.error());
    const FileHandle folder = std::move(opened).value();
    const std::string name = path.filename().string();

    std::string tempName;
    FileHandle temp;
    // O_EXCL refuses an existing name, so another writer's temporary is not reused. Only a name
    // clash is worth a new token; other errors end the loop at once.
    for (int attempt = 0; attempt < 16 && !temp; ++attempt) {
        tempName = name + "." + randomToken() + ".tmp";
        temp.fd =
            ::openat(folder.fd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (!temp && errno != EEXIST) break;
    }
    if (!temp) return fail("cannot create a temporary file for " + quoted(path) + ": " + errnoText());

    // Callers pass errnoText() as the argument, so the message is fixed before the close and the
    // unlink here can alter errno.
    auto abandon = [&](std::string message) -> Status {
        temp.close();
        ::unlinkat(folder.fd, tempName.c_str(), 0);
        return fail("cannot write " + quoted(path) + ": " + message);
    };

    // Half of the bytes are written first, so the simulated failure leaves a partial temporary to
    // clean up, while the target stays untouched.
    if (faults().failWrites > 0) {
        --faults().failWrites;
        writeAll(temp.fd, bytes.data(), bytes.size() / 2);
        return abandon("simulated write failure");
    }
    if (!writeAll(temp.fd, bytes.data(), bytes.size())) return abandon(errnoText());
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file with missing content.
    if (::fsync(temp.fd) != 0) return abandon(errnoText());
    // Some write errors show up only at the close, so it is checked while the old target still
    // stands.
    if (!temp.close()) return abandon(errnoText());
    // Replaces an existing target in one step. If the target's name is a link, the link itself is
    // replaced, not the file it points to.
    if (::renameat(folder.fd, tempName.c_str(), folder.fd, name.c_str()) != 0) {
        std::string message = errnoText();
        ::unlinkat(folder.fd, tempName.c_str(), 0);
        return fail("cannot replace " + quoted(path) + ": " + message);
    }
    ::fsync(folder.fd);
    return {};
}

Status Files::writeAtomic(const Path& path, std::string_view text) {
    return writeAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// An error while looking, such as a folder that may not be searched, counts as false.
bool Files::exists(const Path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::isDirectory(const Path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// A path that does not exist is no error. A folder is removed only when empty; removeAll takes its
// content too.
Status Files::remove(const Path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) return ioError("cannot remove", path, ec);
    return {};
}

Status Files::removeAll(const Path& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) return ioError("cannot remove", path, ec);
    return {};
}

Status Files::move(const Path& from, const Path& to) {
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return fail("cannot move " + quoted(from) + ": no such file");
    // An existing file at the target is replaced, unlike in moveAside.
    std::filesystem::rename(from, to, ec);
    if (!ec) return {};
    if (ec != std::errc::cross_device_link) return ioError("cannot move " + quoted(from) + " to", to, ec);
    // Across devices: copy next to the target atomically, then remove the original.
    if (std::filesystem::is_directory(from, ec)) return ioError("cannot move folder", from, ec);
    auto bytes = readBytes(from, std::size_t{1} << 40);
    if (!bytes) return fail(bytes.error());
    // The original goes only after the copy is complete. If removing it fails, both files exist
    // and that error is returned.
    if (Status written = writeAtomic(to, std::span<const std::uint8_t>(*bytes)); !written) return written;
    return remove(from);
}

Result<Files::Path> Files::moveAside(const Path& path, std::string_view suffix) {
    std::error_code ec;
    // Looks at the entry itself without following it, so a link whose target is gone can still be
    // moved aside.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return fail("cannot move " + quoted(path) + " aside: no such file");
    if (faults().failMovesAside > 0) {
        --faults().failMovesAside;
        return fail("cannot move " + quoted(path) + " aside: simulated failure");
    }
    // Renaming without replacing: a name taken meanwhile is skipped, never overwritten.
    for (unsigned copy = 0; copy < kMaxAsideCopies; ++copy) {
        Path aside = path;
        aside += std::string(suffix);
        if (copy > 0) aside += "." + std::to_string(copy);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS)
            return fail("cannot move " + quoted(path) + " aside to " + quoted(aside) + ": " + errnoText());
        // A file system without the no-replace rename: a hard link never replaces either.
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        // The file has both names for a moment, so a stop between the two calls loses nothing.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        // The name was taken between the check above and the link; the next number is tried.
        if (errno == EEXIST) continue;
        return fail("cannot move " + quoted(path) + " aside to " + quoted(aside) + ": " + errnoText());
    }
    return fail("cannot move " + quoted(path) + " aside: " + std::to_string(kMaxAsideCopies) +
                " kept copies exist already");
}

Status Files::createDirectories(const Path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {};
    std::filesystem::create_directories(path, ec);
    if (ec) return ioError("cannot create folder", path, ec);
    return {};
}

// Returns bare names, of files and folders alike, without descending into subfolders.
Result<std::vector<std::string>> Files::listDirectory(const Path& path) {
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec);
    if (ec) return ioError("cannot list", path, ec);
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return ioError("cannot list", path, ec);
        names.push_back(it->path().filename().string());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops and the error
    // is seen here.
    if (ec) return ioError("cannot list", path, ec);
    // Directories are read in no particular order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Accepts "a.json.0123456789abcdef.tmp" and "a.json.4711.tmp", but not "a.json.tmp", whose token
// would be "json", nor ".123.tmp", which has no file name before the token.
bool Files::isTemporaryName(std::string_view name) {
    if (!name.ends_with(".tmp")) return false;
    name.remove_suffix(4);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view token = name.substr(dot + 1);
    // The current 16-digit token, or the process number older versions used.
    const bool hex = token.size() == 16 && std::all_of(token.begin(), token.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
    const bool pid = !token.empty() && token.size() <= 10 &&
                     std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
    return hex || pid;
}

// Deletes matching files in the folder and its subfolders and returns how many went. A write in
// progress has such a file too, and its rename would fail without it, so call this when none is
// running. An error in the walk, a missing folder included, ends it with the count so far.
int Files::removeStaleTemporaries(const Path& folder) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::none, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        std::error_code typeError;
        // The regular-file test follows links, so links need their own test to be left alone.
        if (!entry.is_regular_file(typeError) || entry.is_symlink(typeError)) continue;
        if (!isTemporaryName(entry.path().filename().string())) continue;
        if (std::filesystem::remove(entry.path(), typeError)) ++removed;
    }
    return removed;
}

// Sets the count, replacing what was left of an earlier one; a negative count becomes zero.
void Files::failNextMovesAside(int count) {
    faults().failMovesAside = std::max(0, count);
}

void Files::failNextWrites(int count) {
    faults().failWrites = std::max(0, count);
}
int Files::pendingWriteFailures() {
    return faults().failWrites;
}
// Clears both counters, so no simulated failure carries over into later calls.
void Files::reset() {
    faults() = FileFaults{};
}

}  // namespace engine
