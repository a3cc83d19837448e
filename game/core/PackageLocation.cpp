/*
 * Turns the names in a catalogue entry into a device path or a download address, and checks or
 * deletes the package at that path. Every name passes a character and path-part check before it is
 * joined to anything. The storage methods go through deviceFile(), so an entry it refuses counts
 * as not stored and cannot be deleted. Failures come back as an empty optional or false, with the
 * reason in the caller's string or in the log.
 */
#include "game/core/PackageLocation.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "game/core/AssetBundleClass.h"

namespace {
// Plain ASCII ranges keep the result independent of the locale; characters such as ':', '%', '\\'
// and the space are refused.
bool safeChar(char c, bool slash) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || (slash && c == '/');
}
}  // namespace

bool PackageLocation::isSafeName(std::string_view name) {
    // The dot is an allowed character, so the two names that mean a folder have to be refused by
    // themselves.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (!safeChar(c, false)) return false;
    return true;
}

bool PackageLocation::isSafeLink(std::string_view link) {
    // An empty link is accepted because deviceFile() then places the file directly in the assets
    // folder; downloadUrl() refuses it separately.
    if (link.empty()) return true;
    if (link.front() == '/') return false;
    std::size_t start = 0;
    // Checks one part between slashes at a time: "a/b/" yields "a" and "b" and passes, while
    // "a//b" yields an empty second part and fails.
    while (start < link.size()) {
        std::size_t end = link.find('/', start);
        if (end == std::string_view::npos) end = link.size();
        std::string_view part = link.substr(start, end - start);
        // an empty part is a "//"; a trailing '/' ends the loop with start == size
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!safeChar(c, false)) return false;
        start = end + 1;
    }
    return true;
}

std::filesystem::path PackageLocation::assetsFolder() {
    return engine::Paths::persistentData() / "assets";
}

std::optional<std::filesystem::path> PackageLocation::deviceFile(const AssetBundleClass& entry,
                                                                 std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::filesystem::path> {
        if (error) *error = "content entry " + std::to_string(entry.id) + ": " + why;
        return std::nullopt;
    };
    if (!isSafeLink(entry.local_link)) return refuse("unsafe local link \"" + entry.local_link + "\"");
    if (!isSafeName(entry.asset_name)) return refuse("unsafe asset name \"" + entry.asset_name + "\"");
    // Link "trains/" with name "eng1" gives trains/eng1.assetBundles, but link "trains" gives
    // trainseng1.assetBundles. Both paths are normalised so that they can be compared part by part
    // below.
    const auto folder = assetsFolder().lexically_normal();
    // the names join as plain text: a link without a trailing '/' prefixes the file name
    auto file = (folder / (entry.local_link + entry.asset_name + ".assetBundles")).lexically_normal();
    // A second guard behind the name checks: a path outside the folder would have a relative form
    // that starts with "..". The comparison is purely textual and does not touch the disk.
    auto rel = file.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") return refuse("the device file leaves the assets folder");
    return file;
}

std::optional<std::string> PackageLocation::downloadUrl(std::string_view mirrorBase,
                                                        const AssetBundleClass& entry, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = "content entry " + std::to_string(entry.id) + ": " + why;
        return std::nullopt;
    };
    if (entry.server_link.empty() || !isSafeLink(entry.server_link))
        return refuse("unsafe server link \"" + entry.server_link + "\"");
    // The two strings are joined as they are, so without the final '/' the link would run into the
    // last part of the base.
    if (mirrorBase.empty() || mirrorBase.back() != '/') return refuse("the mirror link must end with '/'");
    return std::string(mirrorBase) + entry.server_link;
}

bool PackageLocation::isStored(const AssetBundleClass& entry) {
    // Path and file system calls can throw; a caller asking whether a package exists gets false
    // instead of an exception.
    try {
        auto file = deviceFile(entry);
        if (file && engine::Files::exists(*file) && !engine::Files::isDirectory(*file)) return true;
    } catch (const std::exception& e) {
        engine::log::debug(std::string("package check failed: ") + e.what());
    }
    return false;
}

bool PackageLocation::deleteStored(const AssetBundleClass& entry) {
    try {
        std::string error;
        auto file = deviceFile(entry, &error);
        if (!file) {
            engine::log::error("cannot delete the package: " + error);
            return false;
        }
        engine::Status removed = engine::Files::remove(*file);
        if (!removed) engine::log::error("cannot delete " + file->string() + ": " + removed.error());
        return removed.ok();
    } catch (const std::exception& e) {
        engine::log::error(std::string("cannot delete the package: ") + e.what());
        return false;
    }
}
