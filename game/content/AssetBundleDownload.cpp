/*
 * Fetches content packages by download or from the device and hands out their assets through
 * downloadResultEvent. Each request has a DownloadInstance on a child object, listed in
 * InstanceList while it runs. Its result comes through OnDownloadComplete or OnLoadComplete into
 * handle, which raises it, drops the instance and keeps or unloads the package by BundleType.
 * Manual packages stay in assetsCache until removeFromMemory, and loadFromLocal serves later
 * requests from there through loadFromCache, without handle. DownloadResultCompletedEvent follows
 * when the list runs empty.
 */
#include "game/content/AssetBundleDownload.h"

#include <algorithm>
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Files.h"
#include "game/core/FeatureManager.h"
#include "game/core/PackageLocation.h"

ENGINE_REGISTER_COMPONENT(AssetBundleDownload)

namespace {
DownloadInstance* instanceOf(const DownloadResultDataNew& result) {
    engine::Object* o = result.instance.get();
    return o ? o->getComponent<DownloadInstance>() : nullptr;
}
}  // namespace

// The instance is listed before its routine starts, so the request counts as pending from the
// beginning and removeFromList cannot report completion too early.
DownloadInstance* AssetBundleDownload::makeInstance(const AssetBundleClass& entry, BundleType kind) {
    engine::Object* o = world().createObject(entry.asset_name, &object());
    auto* instance = o->addComponent<DownloadInstance>();
    instance->bundleType = kind;
    instance->store_ = this;
    InstanceList.emplace_back(instance);
    return instance;
}

void AssetBundleDownload::downloadAsset(const AssetBundleClass& entry, BundleType kind) {
    DownloadInstance* instance = makeInstance(entry, kind);
    // With counter at 3 the label is "web3" and the next download gets "web4". handle adds it to
    // the name of the loaded asset.
    typeS = "web" + std::to_string(counter);
    counter += 1;
    instance->storeSubscription_ = instance->downloadResultEvent.subscribe(
        this, [this](const DownloadResultDataNew& r) { OnDownloadComplete(r); });
    const float limit = kind == BundleType::Temporary ? DownloadInstance::kTemporaryStallSeconds
                                                      : DownloadInstance::kStallSeconds;
    startRoutine(instance->LoadAsset(entry, limit), "DownloadInstance::LoadAsset");
}

void AssetBundleDownload::loadFromLocal(const AssetBundleClass& entry, BundleType kind) {
    // A package still held in memory answers the request without a new load. This path makes no
    // store subscription, since loadFromCache raises the result itself.
    if (auto cached = findCached(entry.asset_name)) {
        engine::Object* o = world().createObject(entry.asset_name, &object());
        auto* instance = o->addComponent<DownloadInstance>();
        instance->bundleType = kind;
        instance->store_ = this;
        instance->abc = std::make_shared<AssetBundleClass>(entry);
        InstanceList.emplace_back(instance);
        startRoutine(loadFromCache(instance->abc, cached, instance), "AssetBundleDownload::loadFromCache");
        return;
    }
    DownloadInstance* instance = makeInstance(entry, kind);
    typeS = "local";
    instance->storeSubscription_ = instance->downloadResultEvent.subscribe(
        this, [this](const DownloadResultDataNew& r) { OnLoadComplete(r); });
    startRoutine(instance->LoadAssetFromLocal(entry), "DownloadInstance::LoadAssetFromLocal");
}

// The entry and the package are taken as shared pointers by value, so both objects live on while
// the routine is suspended. The package stays in the cache whatever the entry's BundleType,
// because nothing here unloads it.
engine::Routine AssetBundleDownload::loadFromCache(std::shared_ptr<const AssetBundleClass> entry,
                                                   std::shared_ptr<engine::ContentPackage> package,
                                                   engine::Ref<DownloadInstance> instance) {
    DownloadResultDataNew result(entry->asset_name);
    result.id = entry->id;
    engine::Object* asset = package->loadAsset(entry->asset_name);
    result.instance = instance ? &instance->object() : nullptr;
    result.asset = asset;
    result.ab = package;
    result.success = asset != nullptr;  // an asset that cannot be taken is no success
    // Waiting a frame keeps the result from arriving inside the call to loadFromLocal, so the
    // caller can finish its own set-up first.
    co_await engine::nextFrame();
    raiseResult(result);
    // The instance stays listed and alive for four more frames after the result, so
    // DownloadResultCompletedEvent comes later than the result by at least as much.
    co_await engine::frames(4);
    removeFromList(result);
    if (engine::Object* o = result.instance.get()) o->destroy();
    co_await engine::nextFrame();
}

void AssetBundleDownload::OnDownloadComplete(const DownloadResultDataNew& result) {
    // A result whose instance is already gone counts as Permanent, so its package is released with
    // unload(false).
    DownloadInstance* instance = instanceOf(result);
    handle(result, instance ? instance->bundleType : BundleType::Permanent, true);
}

void AssetBundleDownload::OnLoadComplete(const DownloadResultDataNew& result) {
    DownloadInstance* instance = instanceOf(result);
    handle(result, instance ? instance->bundleType : BundleType::Permanent, false);
}

// Reports a request whose instance disappeared as a failure that carries only the name and id. The
// package is unloaded first, and no asset from it is passed on.
void AssetBundleDownload::OnInstanceLost(const DownloadResultDataNew& result, BundleType kind,
                                         bool download) {
    engine::log::warning("content request for " + result.asset_name +
                         " lost its instance before it finished");
    DownloadResultDataNew failed(result.asset_name);
    failed.id = result.id;
    if (result.ab && result.ab->isLoaded()) result.ab->unload(true);
    handle(failed, kind, download);
}

void AssetBundleDownload::handle(const DownloadResultDataNew& incoming, BundleType kind, bool download) {
    DownloadResultDataNew result = incoming;
    if (result.success) {
        // For an asset "A" and a last label of "web3" the name becomes "Aduplicateweb3". typeS is
        // shared by all requests, so it holds the label of the one started last.
        if (engine::Object* asset = result.asset.get()) asset->name += "duplicate" + typeS;
        if (kind == BundleType::Manual && result.ab) assetsCache.push_back(result.ab);
        // Handlers run while the package is still loaded; the unloading comes after them. They
        // also run before removeFromList, so a handler that starts another request keeps the list
        // filled and puts off the completion event.
        raiseResult(result);
        removeFromList(result);
        if (result.ab) {
            if (kind == BundleType::Temporary) result.ab->unload(true);
            if (kind == BundleType::Permanent) result.ab->unload(false);
        }
    } else {
        // A request refused because the content already exists can still succeed from assetsCache.
        // It then carries the cached package, which is not unloaded here; without a cached copy
        // the failure is raised as it is.
        if (result.alreadyExists) {
            if (!download) engine::log::debug("assert already exist");
            if (auto cached = findCached(result.asset_name)) {
                if (engine::Object* asset = cached->loadAsset(result.asset_name)) {
                    result.asset = asset;
                    result.ab = cached;
                    result.success = true;
                    if (!download)
                        engine::log::debug("asset found" + asset->name + std::to_string(asset->childCount()));
                }
            }
        }
        raiseResult(result);
        removeFromList(result);
    }
    // The instance is looked up again, since a handler may have destroyed it in the meantime.
    if (DownloadInstance* instance = instanceOf(result)) {
        instance->downloadResultEvent.unsubscribe(instance->storeSubscription_);
        instance->object().destroy();
    }
}

// An exception from a handler stops here, so the caller still goes on to clear the list, unload
// the package and destroy the instance.
void AssetBundleDownload::raiseResult(const DownloadResultDataNew& result) {
    try {
        downloadResultEvent.raise(result);
    } catch (const std::exception& e) {
        engine::log::error("a handler of the content result for " + result.asset_name +
                           " failed: " + e.what());
        FeatureManager::SendEmail(e.what());
    }
}

// Entries whose instance no longer exists go out together with the finished one, so a lost request
// cannot block completion. With two requests running, the first to finish leaves one entry and no
// event; the second empties the list and raises it.
void AssetBundleDownload::removeFromList(const DownloadResultDataNew& result) {
    DownloadInstance* finished = instanceOf(result);
    std::erase_if(InstanceList, [&](const engine::Ref<DownloadInstance>& r) {
        DownloadInstance* i = r.get();
        return !i || i == finished;
    });
    if (InstanceList.empty()) DownloadResultCompletedEvent.raise();
}

std::shared_ptr<engine::ContentPackage> AssetBundleDownload::findCached(const std::string& assetName) const {
    // Packages that were unloaded elsewhere may still be in the list, so they are passed over.
    for (const auto& p : assetsCache)
        if (p && p->isLoaded() && p->contains(assetName)) return p;
    return nullptr;
}

void AssetBundleDownload::removeFromMemory() {
    // Other holders of a shared pointer keep the package object but find it unloaded, which is why
    // isLoaded is checked before use.
    for (const auto& p : assetsCache)
        if (p && p->isLoaded()) p->unload(true);
    assetsCache.clear();
}

CheckResult AssetBundleDownload::checkFile(const AssetBundleClass& entry) {
    return entry.isOnDevice() ? CheckResult::downloaded : CheckResult::not_downloaded;
}

// Only the stored copy is deleted; this method leaves assetsCache alone, so a Manual package
// already in memory can still be served until removeFromMemory.
bool AssetBundleDownload::deleteFile(const AssetBundleClass& entry) {
    return PackageLocation::deleteStored(entry);
}

CheckResult AssetBundleDownload::checkIfExists(const AssetBundleClass& entry) const {
    return checkFile(entry);
}

bool AssetBundleDownload::deleteLocalData(const AssetBundleClass& entry) const {
    return deleteFile(entry);
}
