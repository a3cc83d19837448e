/*
 * Works the queue as a chain of single steps. Install_Asset subscribes to the store and requests
 * the last entry; the result reaches OnDownloadComplete, which unsubscribes, removes the entry if
 * it succeeded and calls Install_Asset for the next one. `downloadstate` keeps a second step from
 * starting meanwhile, and `assets` remembers the entry the step was started for.
 */
#include "game/content/AssetInstaller.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/DownloadInstance.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/MainController.h"
#include "game/menus/PermitShopHook.h"

ENGINE_REGISTER_COMPONENT(AssetInstaller)

int AssetInstaller::serverCount = 0;

void AssetInstaller::reset() {
    serverCount = 0;
}

void AssetInstaller::start() {
    downloadstate = AssetDownloadState::Not_downloading;
}

void AssetInstaller::Install_Asset() {
    if (downloading()) return;
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const int mirrors = catalogue ? static_cast<int>(catalogue->serverLinks.size()) : 0;
    if (mirrors > 0) serverCount = engine::Random::range(0, mirrors);
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    if (assetList.empty() || !store) return;
    AssetBundleClass* entry = assetList.back().get();
    // An empty reference is dropped without a request. The state is still `Not_downloading`, so a
    // further call can take the next entry.
    if (!entry) {
        assetList.pop_back();
        return;
    }
    downloadstate = AssetDownloadState::Downloading;
    assets = entry;
    DownloadInstance::percentage = 0.0f;
    if (PermitShopHook::downloadStatus)
        if (engine::Routine progress = PermitShopHook::downloadStatus(); progress)
            startRoutine(std::move(progress), "downloadStatus");
    engine::log::debug("install queue: downloading " + entry->asset_name + " (mirror " +
                       std::to_string(serverCount) + ", " + std::to_string(assetList.size()) + " queued)");
    // Subscribed ahead of the request, so the handler is in place whenever the result is raised.
    subscription_ = store->downloadResultEvent.subscribe(
        this, [this](const DownloadResultDataNew& result) { OnDownloadComplete(result); });
    store->downloadAsset(*entry, BundleType::Temporary);
}

void AssetInstaller::OnDownloadComplete(const DownloadResultDataNew& result) {
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get())
        store->downloadResultEvent.unsubscribe(subscription_);
    subscription_ = {};
    // Must come before the Install_Asset call below, which returns at once while the state is
    // `Downloading`.
    downloadstate = AssetDownloadState::Not_downloading;
    AssetBundleClass* done = assets.get();
    if (result.success) {
        if (done) done->downloadState = DownloadState::fully_downloaded;
        if (!assetList.empty()) assetList.pop_back();
        engine::log::debug("install queue: " + result.asset_name + " installed");
    } else {
        engine::log::debug("install queue: " + result.asset_name + " failed (" + result.cause + ")");
    }
    // A success has removed `done`, a failure has left it last. With A, B, C queued, C succeeds
    // and B starts; if B then fails, it equals `done` and the chain ends with A and B still
    // queued.
    if (!assetList.empty() && assetList.back().get() != done) {
        assets = {};
        Install_Asset();
        DownloadInstance::percentage = 100.0f;
        return;
    }
    if (PermitShopHook::refreshCard) PermitShopHook::refreshCard();
    DownloadInstance::percentage = 100.0f;
}
