#pragma once
// The permit shop's install queue: downloads the queued content packages one after the other, from
// the queue's last entry towards its first, each as a `Temporary` request so that only the device
// file remains. Before each step it draws the mirror that every later download uses. While a step
// runs the state is `Downloading` (the shop refuses to navigate); a failed step stops the chain
// with the failed entry still last. DownloadInstance::percentage reads 0 as a step starts and 100
// once its result has been handled.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"

class AssetBundleClass;
struct DownloadResultDataNew;

ENGINE_ENUM(AssetDownloadState, Downloading = 0, Not_downloading = 1);

class AssetInstaller : public engine::Component {
    ENGINE_COMPONENT(AssetInstaller)

    // The index in AllAssetManager::serverLinks of the mirror that downloads use; 0 until the
    // queue draws one.
    static int serverCount;
    AssetDownloadState downloadstate = AssetDownloadState::Not_downloading;
    std::vector<engine::Ref<AssetBundleClass>> assetList;  // worked from its last entry
    engine::Ref<AssetBundleClass> assets;                  // the entry of the running or last step

    template <class V>
    void fields(V& v) {
        v("downloadstate", downloadstate);
    }

    void start() override;
    bool downloading() const { return downloadstate == AssetDownloadState::Downloading; }
    // Starts a step for the queue's last entry, unless a step is running.
    void Install_Asset();
    void OnDownloadComplete(const DownloadResultDataNew& result);

    static void reset();

  private:
    engine::Subscription subscription_;
};
