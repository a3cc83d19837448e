#pragma once
// One entry of the content catalogue: the item's id, the permit that unlocks it and where its
// content package lives.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

// Kind of a catalogue item; also the index into AllAssetManager::Infos.
ENGINE_ENUM(AssetBundleType, engine = 0, condition = 1, route = 2, payLoad = 3, coach = 4, none = 5);
// The number of info objects: every kind but `none`.
inline constexpr int kInfoKindCount = static_cast<int>(AssetBundleType::none);

// Where an item's content comes from.
ENGINE_ENUM(DownloadState, built_in = 0, not_downloaded = 1, fully_downloaded = 2);

class AssetBundleClass : public engine::Component {
    ENGINE_COMPONENT(AssetBundleClass)

    DownloadState downloadState = DownloadState::built_in;
    AssetBundleType assetType = AssetBundleType::engine;
    int id = 0;
    int PermitId = 0;
    int version = 0;
    int supported_bundle_version = 0;
    std::string server_link;
    std::string local_link;
    std::string asset_name;
    bool isThumbnail = false;
    std::string ThumbnailImage;  // picture: a resource path
    float file_size = 0.0f;      // megabytes
    std::string description;

    template <class V>
    void fields(V& v) {
        v("downloadState", downloadState);
        v("assetType", assetType);
        v("id", id);
        v("PermitId", PermitId);
        v("version", version);
        v("supported_bundle_version", supported_bundle_version);
        v("server_link", server_link);
        v("local_link", local_link);
        v("asset_name", asset_name);
        v("isThumbnail", isThumbnail);
        v("ThumbnailImage", ThumbnailImage);
        v("file_size", file_size);
        v("description", description);
    }

    // The package file on the device: <persistent data>/assets/<local_link><asset_name>.assetBundles.
    std::string packagePath() const;
    // The package file exists on the device. Names that could leave the content folder never do.
    bool isOnDevice() const;
    // Usable now: built in, or its package file is on the device.
    bool isUsableNow() const { return downloadState == DownloadState::built_in || isOnDevice(); }
};

// The value name of a kind ("engine", "condition", ...), as used in resource paths and preferences.
const char* AssetBundleTypeName(AssetBundleType type);
