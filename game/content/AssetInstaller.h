#pragma once
// The permit shop's install queue. Only what the boot and the downloads use exists yet: the queue's
// state, which the boot's result handlers set back to idle, and the mirror index of the downloads.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"

enum class AssetDownloadState { Downloading = 0, Not_downloading = 1 };

template <>
struct engine::EnumNames<AssetDownloadState> {
    static constexpr std::pair<std::string_view, AssetDownloadState> values[] = {
        {"Downloading", AssetDownloadState::Downloading},
        {"Not_downloading", AssetDownloadState::Not_downloading}};
};

class AssetInstaller : public engine::Component {
    ENGINE_COMPONENT(AssetInstaller)

    // The index in AllAssetManager::serverLinks of the mirror that downloads use; 0 until the
    // queue draws one.
    static int serverCount;
    AssetDownloadState downloadstate = AssetDownloadState::Not_downloading;

    template <class V>
    void fields(V& v) {
        v("downloadstate", downloadstate);
    }

    static void reset();
};
