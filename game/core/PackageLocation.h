#pragma once
// Where a catalogue entry's package lives: its device file and its download address.
//
// The names come from downloaded info packages, so they are checked before they become paths or
// URLs: `local_link` and `server_link` are relative paths ('/'-separated, no "..", no leading '/',
// no '\\', no scheme or host), `asset_name` a single name, all from [A-Za-z0-9_.-] (and '/' in the
// links). The device file must resolve inside the persistent data folder's "assets/".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class AssetBundleClass;

class PackageLocation {
  public:
    // <persistent data>/assets/<local_link><asset_name>.assetBundles; none, with the reason in
    // `error`, when a name is unsafe.
    static std::optional<std::filesystem::path> deviceFile(const AssetBundleClass& entry,
                                                           std::string* error = nullptr);
    // The mirror base link followed by `server_link`; none, with the reason, when either is unsafe.
    static std::optional<std::string> downloadUrl(std::string_view mirrorBase, const AssetBundleClass& entry,
                                                  std::string* error = nullptr);
    // A package file of the entry is on the device (a file, not a folder, at its device file).
    static bool isStored(const AssetBundleClass& entry);
    // Deletes the entry's device file; false, logged, when the name is unsafe or the removal fails.
    static bool deleteStored(const AssetBundleClass& entry);
    // <persistent data>/assets
    static std::filesystem::path assetsFolder();

    static bool isSafeLink(std::string_view link);  // empty allowed
    static bool isSafeName(std::string_view name);  // not empty
};
