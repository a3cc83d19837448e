#pragma once
// The content package store: finds a catalogue entry's package on the device, downloads it from
// the current mirror, opens it, takes its main object, hands the result to every subscriber of
// `downloadResultEvent`, then keeps or closes the package by its BundleType. It also owns the
// in-memory cache of packages kept open (`Manual`), answers whether a package file is on the
// device, and deletes package files.
//
//   sub = MainController::assetBundleDownload->downloadResultEvent.subscribe(this, handler);
//   MainController::assetBundleDownload->loadFromLocal(entry, BundleType::Manual);
//   ... the handler unsubscribes itself and reads result.success, result.asset
//
// One store per process, on the persistent object "assetBundleDownload". Each request is a
// DownloadInstance on an object below the store's own, so a scene load never drops a request;
// every request raises exactly one result. The cache matches an entry by the exact asset name.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentPackage.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/content/DownloadInstance.h"
#include "game/content/DownloadResultDataNew.h"
#include "game/core/AssetBundleClass.h"

class AssetBundleDownload : public engine::Component {
    ENGINE_COMPONENT(AssetBundleDownload)

    engine::Event<const DownloadResultDataNew&> downloadResultEvent;   // once per finished request
    engine::Event<> DownloadResultCompletedEvent;                      // when a result leaves no request
    std::vector<engine::Ref<DownloadInstance>> InstanceList;           // requests in flight, oldest first
    std::vector<std::shared_ptr<engine::ContentPackage>> assetsCache;  // `Manual` packages kept open
    std::string typeS;                                                 // "web<n>" or "local"
    int counter = 0;                                                   // downloads started

    template <class V>
    void fields(V& v) {
        v("typeS", typeS);
        v("counter", counter);
    }

    // --- requests: the result arrives later through downloadResultEvent
    void downloadAsset(const AssetBundleClass& entry, BundleType kind);
    void loadFromLocal(const AssetBundleClass& entry, BundleType kind);

    // --- the device
    CheckResult checkIfExists(const AssetBundleClass& entry) const;
    bool checkIfLocal(const AssetBundleClass& entry) const {
        return checkIfExists(entry) == CheckResult::downloaded;
    }
    // Deletes the entry's device file; false when that failed or the entry's names are unsafe.
    bool deleteLocalData(const AssetBundleClass& entry) const;
    // The same checks without a store (for callers that may run before the boot made one).
    static CheckResult checkFile(const AssetBundleClass& entry);
    static bool deleteFile(const AssetBundleClass& entry);

    // Closes every cached package that is still open, destroying the objects taken from it.
    void removeFromMemory();

    // --- the handling of instance results
    void OnDownloadComplete(const DownloadResultDataNew& result);
    void OnLoadComplete(const DownloadResultDataNew& result);
    // Removes the finished request (by identity) and any request whose instance has gone; raises
    // DownloadResultCompletedEvent when none is left.
    void removeFromList(const DownloadResultDataNew& result);
    // A result whose instance object was destroyed before it finished.
    void OnInstanceLost(const DownloadResultDataNew& result, BundleType kind, bool download);

    // The open cached package holding an asset of exactly this name; null when none.
    std::shared_ptr<engine::ContentPackage> findCached(const std::string& assetName) const;

  private:
    DownloadInstance* makeInstance(const AssetBundleClass& entry, BundleType kind);
    engine::Routine loadFromCache(std::shared_ptr<const AssetBundleClass> entry,
                                  std::shared_ptr<engine::ContentPackage> package,
                                  engine::Ref<DownloadInstance> instance);
    void handle(const DownloadResultDataNew& incoming, BundleType kind, bool download);
    // Raises the result to the subscribers; a handler that throws is logged, and the store still
    // finishes the request.
    void raiseResult(const DownloadResultDataNew& result);
};
