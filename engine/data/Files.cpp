#include "engine/data/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

struct FileFaults {
    int failWrites = 0;
};
FileFaults& faults() {
    static FileFaults state;
    return state;
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}
std::string errnoText() {
    return std::strerror(errno);
}

Error ioError(std::string_view what, const std::filesystem::path& path, const std::error_code& ec) {
    return fail(std::string(what) + " " + quoted(path) + ": " + ec.message());
}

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

void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Result<std::vector<std::uint8_t>> Files::readBytes(const Path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return fail("cannot read " + quoted(path) + ": is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open " + quoted(path) + ": " + errnoText());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot read " + quoted(path));
    return bytes;
}

Result<std::string> Files::readText(const Path& path) {
    auto bytes = readBytes(path);
    if (!bytes) return fail(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

Status Files::writeAtomic(const Path& path, std::span<const std::uint8_t> bytes) {
    if (path.filename().empty()) return fail("cannot write " + quoted(path) + ": no file name");
    const Path folder = path.parent_path();
    if (!folder.empty()) {
        if (Status made = createDirectories(folder); !made) return made;
    }
    Path temp = path;
    temp += "." + std::to_string(::getpid()) + ".tmp";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + quoted(temp) + ": " + errnoText());

    auto abandon = [&](std::string message) -> Status {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail("cannot write " + quoted(path) + ": " + message);
    };

    if (faults().failWrites > 0) {
        --faults().failWrites;
        writeAll(fd, bytes.data(), bytes.size() / 2);
        return abandon("simulated write failure");
    }
    if (!writeAll(fd, bytes.data(), bytes.size())) return abandon(errnoText());
    if (::fsync(fd) != 0) return abandon(errnoText());
    if (::close(fd) != 0) {
        std::string message = errnoText();
        ::unlink(temp.c_str());
        return fail("cannot write " + quoted(path) + ": " + message);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string message = errnoText();
        ::unlink(temp.c_str());
        return fail("cannot replace " + quoted(path) + ": " + message);
    }
    syncDirectory(folder);
    return {};
}

Status Files::writeAtomic(const Path& path, std::string_view text) {
    return writeAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Files::exists(const Path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::isDirectory(const Path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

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
    std::filesystem::rename(from, to, ec);
    if (!ec) return {};
    if (ec != std::errc::cross_device_link) return ioError("cannot move " + quoted(from) + " to", to, ec);
    // Across devices: copy next to the target atomically, then remove the original.
    if (std::filesystem::is_directory(from, ec)) return ioError("cannot move folder", from, ec);
    auto bytes = readBytes(from);
    if (!bytes) return fail(bytes.error());
    if (Status written = writeAtomic(to, std::span<const std::uint8_t>(*bytes)); !written) return written;
    return remove(from);
}

Result<Files::Path> Files::moveAside(const Path& path, std::string_view suffix) {
    Path aside = path;
    aside += std::string(suffix);
    if (Status moved = move(path, aside); !moved) return fail(moved.error());
    return aside;
}

Status Files::createDirectories(const Path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {};
    std::filesystem::create_directories(path, ec);
    if (ec) return ioError("cannot create folder", path, ec);
    return {};
}

Result<std::vector<std::string>> Files::listDirectory(const Path& path) {
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec);
    if (ec) return ioError("cannot list", path, ec);
    std::vector<std::string> names;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return ioError("cannot list", path, ec);
        names.push_back(it->path().filename().string());
    }
    if (ec) return ioError("cannot list", path, ec);
    std::sort(names.begin(), names.end());
    return names;
}

void Files::failNextWrites(int count) {
    faults().failWrites = std::max(0, count);
}
int Files::pendingWriteFailures() {
    return faults().failWrites;
}
void Files::reset() {
    faults() = FileFaults{};
}

}  // namespace engine
