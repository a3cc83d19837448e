/*
 * Builds an entry's package path, checks for its file on the device and names content kinds; the
 * check takes its path from PackageLocation, not packagePath.
 */
#include "game/core/AssetBundleClass.h"

#include <string_view>

#include "engine/data/Files.h"
#include "engine/data/Paths.h"
#include "game/core/PackageLocation.h"

std::string AssetBundleClass::packagePath() const {
    // Nothing separates local_link from asset_name, so a folder link must end in its own slash.
    return (engine::Paths::persistentData() / "assets").string() + "/" + local_link + asset_name +
           ".assetBundles";
}

bool AssetBundleClass::isOnDevice() const {
    // The one availability check: the device file the store reads and writes, by its name rules.
    const auto file = PackageLocation::deviceFile(*this);
    std::error_code ec;
    // No resolved path gives false; passing ec makes a failed query false too, instead of
    // throwing.
    return file && std::filesystem::is_regular_file(*file, ec);
}

const char* AssetBundleTypeName(AssetBundleType type) {
    switch (type) {
        case AssetBundleType::engine:
            return "engine";
        case AssetBundleType::condition:
            return "condition";
        case AssetBundleType::route:
            return "route";
        case AssetBundleType::payLoad:
            return "payLoad";
        case AssetBundleType::coach:
            return "coach";
        case AssetBundleType::none:
            return "none";
    }
    // Reached only by values outside the enum.
    return "none";
}
