#pragma once
// One request of the content package store: download a catalogue entry's package from the current
// mirror, save it and take its main object, or open the package from its device file and take its
// main object. The store creates the instance on an object of its own, subscribes to
// `downloadResultEvent` and runs the routine on its own component; the routine raises exactly one
// result on every way out (a failure when anything throws), and the store destroys the instance
// once it has handled that result.
//
// A download succeeds only with a 2xx status, the complete body and bytes that open as a package
// holding the asset; the file is written atomically, so a failed or partial download never leaves
// a file behind that would count as downloaded.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpRequest.h"
#include "game/content/DownloadResultDataNew.h"
#include "game/core/AssetBundleClass.h"

class AssetBundleDownload;

// The pace a download must keep, in wall-clock seconds like the stall limit: a server that sends a
// byte now and then never stalls, but falls below the minimum rate over the window, and no download
// runs longer than the overall limit.
struct DownloadTransferLimits {
    double minBytesPerSecond = 4096.0;
    double rateWindowSeconds = 30.0;
    double overallSeconds = 1800.0;
};

class DownloadInstance : public engine::Component {
    ENGINE_COMPONENT(DownloadInstance)

    static constexpr float kStallSeconds = 5.0f;  // without a new byte for longer (wall clock): stalled
    static constexpr float kTemporaryStallSeconds = 12.0f;  // the same for Temporary requests

    using TransferLimits = DownloadTransferLimits;
    static TransferLimits transferLimits;  // the settings every download started afterwards uses

    BundleType bundleType = BundleType::Permanent;
    // Progress of the download polled last, shared by every instance (and set by the install queue).
    static float percentage;     // 0..100
    static float progressvalue;  // 0..1
    int isError = 0;             // 0 none, 1 the request reported an error, 2 the download stalled
    double timer = 0.0;          // wall-clock seconds into the transfer when the byte count last changed
    engine::Event<const DownloadResultDataNew&> downloadResultEvent;
    // The catalogue entry of the request (a copy, so that the request does not depend on the
    // catalogue object); null until the routine's first step.
    std::shared_ptr<const AssetBundleClass> abc;

    template <class V>
    void fields(V& v) {
        v("bundleType", bundleType);
        v("isError", isError);
    }

    // Downloads, saves and opens the entry's package; raises one result.
    engine::Routine LoadAsset(const AssetBundleClass& entry, float stallLimit);
    // Opens the entry's device file; raises one result.
    engine::Routine LoadAssetFromLocal(const AssetBundleClass& entry);
    // Writes the received bytes to the device file atomically; true on success.
    static bool SaveDownloadedAsset(const engine::HttpRequest& request, const AssetBundleClass& entry);

    // The HTTP request of a download in flight (null otherwise); for progress displays and tests.
    const engine::HttpRequest* request() const { return request_.get(); }

    // Back to the start values of the shared progress and the transfer limits.
    static void reset();

  private:
    friend class AssetBundleDownload;
    class Outcome;
    // Raises the result on this instance, or, when the instance has gone, hands it to the store
    // directly, so that no request is ever left without a result.
    static void deliver(engine::Ref<DownloadInstance> self, engine::Ref<AssetBundleDownload> store,
                        BundleType kind, bool download, const DownloadResultDataNew& result);

    engine::Ref<AssetBundleDownload> store_;
    engine::Subscription storeSubscription_;  // the store's handler on downloadResultEvent
    std::shared_ptr<engine::HttpRequest> request_;
};
