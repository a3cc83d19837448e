#include "game/core/AssetBundleClass.h"

#include <string_view>

#include "engine/data/Files.h"
#include "engine/data/Paths.h"

namespace {
// A relative name from a safe character set: content data becomes a file path here.
bool safeName(std::string_view s, bool allowSlash) {
    if (s.find("..") != std::string_view::npos || (!s.empty() && s.front() == '/')) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || (allowSlash && c == '/');
        if (!ok) return false;
    }
    return true;
}
}  // namespace

std::string AssetBundleClass::packagePath() const {
    return (engine::Paths::persistentData() / "assets").string() + "/" + local_link + asset_name +
           ".assetBundles";
}

bool AssetBundleClass::isOnDevice() const {
    if (asset_name.empty() || !safeName(local_link, true) || !safeName(asset_name, false)) return false;
    return engine::Files::exists(packagePath());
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
    return "none";
}
