#include "game/content/DownloadInstance.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/data/Files.h"
#include "engine/net/Http.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/AssetInstaller.h"
#include "game/core/AllAssetManager.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/core/PackageLocation.h"

ENGINE_REGISTER_COMPONENT(DownloadInstance)

float DownloadInstance::percentage = 0.0f;
float DownloadInstance::progressvalue = 0.0f;
DownloadInstance::TransferLimits DownloadInstance::transferLimits;

void DownloadInstance::reset() {
    percentage = 0.0f;
    progressvalue = 0.0f;
    transferLimits = TransferLimits{};
}

namespace {

// The current mirror's address of the entry's package.
std::optional<std::string> downloadAddress(const AssetBundleClass& entry, std::string& error) {
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    if (!catalogue) {
        error = "there is no content catalogue with mirror links";
        return std::nullopt;
    }
    const int mirror = AssetInstaller::serverCount;
    if (mirror < 0 || mirror >= static_cast<int>(catalogue->serverLinks.size())) {
        error = "no mirror link at index " + std::to_string(mirror);
        return std::nullopt;
    }
    return PackageLocation::downloadUrl(catalogue->serverLinks[static_cast<std::size_t>(mirror)], entry,
                                        &error);
}

// The kind of a failed transfer, for the result.
DownloadFailure failureOf(const engine::HttpRequest& request) {
    using F = engine::HttpRequest::Failure;
    switch (request.failure()) {
        case F::connection:
            return DownloadFailure::noConnection;
        case F::status:
            return DownloadFailure::serverError;
        case F::truncated:
            return DownloadFailure::truncated;
        case F::tooLarge:
            return DownloadFailure::tooLarge;
        case F::redirect:
            return DownloadFailure::badRedirect;
        default:
            return DownloadFailure::failed;
    }
}

std::string entryObjectName(const AssetBundleClass& entry) {
    return entry.hasObject() ? entry.object().name : entry.asset_name;
}

// Moves a damaged device file aside; the words to add to the cause.
std::string setAside(const std::filesystem::path& file) {
    auto aside = engine::Files::moveAside(file, ".bad");
    return aside ? "; kept as " + aside->filename().string()
                 : "; it could not be kept aside: " + aside.error();
}

void publishProgress(float progress) {
    DownloadInstance::progressvalue = progress;
    DownloadInstance::percentage = progress * 100.0f;
}

// The pace of a running transfer, on the wall clock the request keeps (a headless run spends the
// frame time of a stall in a fraction of a second): when the byte count last changed, the bytes of
// the current rate window, and the first pace failure (a stall, the overall time limit, too slow a
// rate).
struct TransferWatch {
    TransferWatch(const DownloadInstance::TransferLimits& settings, float stallSeconds)
        : limits(settings), stallLimit(stallSeconds) {}

    // False while the transfer keeps pace; true once it fails to.
    bool outpaced(const engine::HttpRequest& request) {
        const double now = request.secondsRunning();
        const float received = static_cast<float>(request.receivedBytes());
        if (received == byteMark) {
            if (request.secondsSinceLastByte() > stallLimit) {
                errorState = 2;
                failure = DownloadFailure::stalled;
                cause = "stalled: no byte for " + std::to_string(static_cast<int>(stallLimit)) + " s";
            }
        } else {
            lastChange = now;
            byteMark = received;
        }
        if (failure == DownloadFailure::none && now > limits.overallSeconds) {
            failure = DownloadFailure::timedOut;
            cause = "took longer than " + std::to_string(static_cast<int>(limits.overallSeconds)) + " s";
        }
        if (failure == DownloadFailure::none && now - windowStart >= limits.rateWindowSeconds) {
            const double rate =
                static_cast<double>(request.receivedBytes() - windowBytes) / (now - windowStart);
            if (rate < limits.minBytesPerSecond) {
                failure = DownloadFailure::tooSlow;
                cause = "too slow: " + std::to_string(static_cast<long long>(rate)) +
                        " bytes a second, fewer than the " +
                        std::to_string(static_cast<long long>(limits.minBytesPerSecond)) + " needed";
            }
            windowStart = now;
            windowBytes = request.receivedBytes();
        }
        if (failure == DownloadFailure::none) return false;
        if (errorState == 0) errorState = 2;
        return true;
    }

    // The instance's error state and time of the last byte, while it is there.
    void mirror(const engine::Ref<DownloadInstance>& self) const {
        if (DownloadInstance* me = self.get()) {
            me->isError = errorState;
            me->timer = lastChange;
        }
    }

    const DownloadInstance::TransferLimits limits;
    const float stallLimit;
    int errorState = 0;
    float byteMark = 0.0f;
    double lastChange = 0.0;
    double windowStart = 0.0;
    std::uint64_t windowBytes = 0;
    DownloadFailure failure = DownloadFailure::none;
    std::string cause;
};

}  // namespace

// The one result of a request, kept in the routine's frame. The routine fills `result` and ends
// through one of the endings below; any later ending is ignored, so exactly one result goes out.
class DownloadInstance::Outcome {
  public:
    // Takes the request's copy of the entry; to be made in the routine's first step.
    Outcome(DownloadInstance& instance, const AssetBundleClass& entry, bool download)
        : self(&instance), store_(instance.store_), kind_(instance.bundleType), download_(download) {
        instance.abc = std::make_shared<AssetBundleClass>(entry);
        info = instance.abc;
        objectName = entryObjectName(entry);
        result = DownloadResultDataNew(info->asset_name);
        result.id = info->id;
        result.instance = &instance.object();
    }

    const engine::Ref<DownloadInstance> self;
    std::shared_ptr<const AssetBundleClass> info;
    DownloadResultDataNew result;  // a failure until the routine marks it otherwise

    // Raises `result` as it stands.
    void finish() { finish(result); }

    // The package is open already: the store answers from its cache.
    void alreadyOpen() {
        result.alreadyExists = true;
        engine::log::debug("already in cache: " + objectName);
        finish();
    }

    // A failure of a known kind: an error line naming the cause, then the result. Only a failed
    // connection tells the player there is no connection.
    void failed(DownloadFailure kind, const std::string& cause) {
        result.failure = kind;
        result.cause = cause;
        engine::log::error(std::string(download_ ? "download" : "load") + " of " + info->asset_name +
                           " failed: " + cause);
        if (kind == DownloadFailure::noConnection && MainController::googlePlayService)
            MainController::googlePlayService->MessageToast("No Internet Connection");
        finish();
    }

    void succeeded(engine::Object* asset, std::shared_ptr<engine::ContentPackage> package) {
        result.asset = asset;
        result.success = true;
        result.ab = std::move(package);
        finish();
    }

    // After the transfer: true (and the failure raised) when it failed to keep pace, reported an
    // error or left the body incomplete.
    bool transferFailed(engine::HttpRequest& request, TransferWatch& watch) {
        if (!request.error().empty() && watch.failure == DownloadFailure::none) watch.errorState = 1;
        watch.mirror(self);
        DownloadInstance::progressvalue = request.progress();
        if (watch.failure != DownloadFailure::none) {
            request.abort();
            failed(watch.failure, watch.cause);
            return true;
        }
        if (watch.errorState != 0 || DownloadInstance::progressvalue < 0.9f || !request.succeeded()) {
            const std::string why = request.error().empty() ? "the body is incomplete" : request.error();
            const DownloadFailure kind =
                request.error().empty() ? DownloadFailure::truncated : failureOf(request);
            request.abort();
            failed(kind, why);
            return true;
        }
        return false;
    }

    // The opened package's asset, saved on the device, as the result; false (and the failure, or
    // for an instance gone nothing, raised) when there is none to give.
    bool tookPackage(const std::shared_ptr<engine::ContentPackage>& package, bool openAlready,
                     std::string& error, const engine::HttpRequest& request) {
        if (!package) {
            if (openAlready) {
                alreadyOpen();
            } else {
                failed(DownloadFailure::notAPackage, "not a valid package: " + error);
            }
            return false;
        }
        engine::Object* asset = package->loadAsset(info->asset_name, &error);
        if (!asset || !self) {
            package->unload(true);
            if (!asset) {
                failed(DownloadFailure::noAsset, "the package holds no asset " + info->asset_name);
            } else {
                finish();
            }
            return false;
        }
        if (!SaveDownloadedAsset(request, *info)) {
            package->unload(true);
            failed(DownloadFailure::notSaved, "the package could not be saved on the device");
            return false;
        }
        asset->name += "web";
        succeeded(asset, package);
        return true;
    }

    // On the way out of the routine: when no result has gone out yet, closes the package it opened
    // and raises a failure.
    void failUnlessRaised(const std::shared_ptr<engine::ContentPackage>& package) {
        if (raised_) return;
        if (package && package->isLoaded()) package->unload(true);
        DownloadResultDataNew failure(info->asset_name);
        failure.id = info->id;
        failure.instance = result.instance;
        failure.failure = DownloadFailure::failed;
        failure.cause = "the request ended early";
        finish(failure);
    }

  private:
    void finish(const DownloadResultDataNew& r) {
        if (raised_) return;
        raised_ = true;
        deliver(self, store_, kind_, download_, r);
    }

    std::string objectName;
    const engine::Ref<AssetBundleDownload> store_;
    const BundleType kind_;
    const bool download_;
    bool raised_ = false;
};

void DownloadInstance::deliver(engine::Ref<DownloadInstance> self, engine::Ref<AssetBundleDownload> store,
                               BundleType kind, bool download, const DownloadResultDataNew& result) {
    if (DownloadInstance* instance = self.get()) {
        instance->downloadResultEvent.raise(result);
        return;
    }
    if (AssetBundleDownload* s = store.get()) {
        s->OnInstanceLost(result, kind, download);
        return;
    }
    engine::log::debug("content request for " + result.asset_name + " ended with nobody to tell");
}

engine::Routine DownloadInstance::LoadAsset(const AssetBundleClass& entry, float stallLimit) {
    // Only the first step (before the first wait) may touch `this` and `entry`.
    Outcome out(*this, entry, true);
    const engine::Ref<DownloadInstance>& self = out.self;
    const std::shared_ptr<const AssetBundleClass>& info = out.info;
    const TransferLimits limits = transferLimits;

    std::shared_ptr<engine::HttpRequest> request;
    std::shared_ptr<engine::ContentPackage> package;
    try {
        std::string error;
        std::optional<std::string> url = downloadAddress(*info, error);
        if (url && !PackageLocation::deviceFile(*info, &error)) url.reset();
        if (!url) {
            co_await engine::nextFrame();
            out.failed(DownloadFailure::refused, "refused: " + error);
            co_return;
        }

        request = engine::Http::get(*url);
        request_ = request;
        isError = 0;
        timer = 0.0;
        TransferWatch watch(limits, stallLimit);

        // poll once per frame; a request whose instance has gone ends as a failure
        for (;;) {
            if (!self) {
                request->abort();
                out.finish();
                co_return;
            }
            if (request->isDone()) {
                co_await engine::nextFrame();
                break;
            }
            publishProgress(request->progress());
            if (!request->error().empty()) {
                watch.errorState = 1;
                watch.mirror(self);
                co_await engine::nextFrame();
                break;
            }
            if (watch.outpaced(*request)) {
                watch.mirror(self);
                co_await engine::nextFrame();
                break;
            }
            progressvalue = request->progress();
            watch.mirror(self);
            co_await engine::nextFrame();
        }
        if (out.transferFailed(*request, watch)) co_return;

        bool openAlready = false;
        package = engine::ContentPackage::open(request->bytes(), &error, &openAlready);
        co_await engine::nextFrame();
        if (!out.tookPackage(package, openAlready, error, *request)) co_return;
    } catch (const std::exception& e) {
        engine::log::error("download of " + info->asset_name + " failed: " + e.what());
    }
    if (request && !request->isDone()) request->abort();
    if (DownloadInstance* me = self.get()) me->request_.reset();
    out.failUnlessRaised(package);
}

engine::Routine DownloadInstance::LoadAssetFromLocal(const AssetBundleClass& entry) {
    Outcome out(*this, entry, false);
    const std::shared_ptr<const AssetBundleClass>& info = out.info;

    std::shared_ptr<engine::ContentPackage> package;
    try {
        std::string error;
        std::optional<std::filesystem::path> file = PackageLocation::deviceFile(*info, &error);
        if (!file) {
            engine::log::error("load of " + info->asset_name + " refused: " + error);
            co_await engine::nextFrame();
            out.finish();
            co_return;
        }
        if (!engine::Files::exists(*file)) {
            co_await engine::frames(2);
            out.failed(DownloadFailure::missing, "the package is not on the device");
            co_return;
        }
        bool openAlready = false;
        package = engine::ContentPackage::openFile(*file, &error, &openAlready);
        co_await engine::frames(2);
        if (!package) {
            if (openAlready) {
                out.alreadyOpen();
            } else {
                // A damaged package would fail every drive: kept aside, it counts as not on the
                // device, so the player is offered the download again.
                out.failed(DownloadFailure::notAPackage,
                           "the package on the device is damaged (" + error + ")" + setAside(*file));
            }
            co_return;
        }
        co_await engine::frames(2);
        if (!out.self) {
            package->unload(true);
            out.finish();
            co_return;
        }
        engine::Object* asset = package->loadAsset(info->asset_name, &error);
        if (!asset) {
            package->unload(true);
            out.failed(DownloadFailure::noAsset,
                       "the package on the device holds no asset " + info->asset_name + setAside(*file));
            co_return;
        }
        out.succeeded(asset, package);
    } catch (const std::exception& e) {
        engine::log::error("load of " + info->asset_name + " failed: " + e.what());
    }
    out.failUnlessRaised(package);
}

bool DownloadInstance::SaveDownloadedAsset(const engine::HttpRequest& request,
                                           const AssetBundleClass& entry) {
    std::string error;
    auto file = PackageLocation::deviceFile(entry, &error);
    if (!file) {
        engine::log::error("cannot save " + entry.asset_name + ": " + error);
        return false;
    }
    const auto folder = PackageLocation::assetsFolder();
    engine::Status made = engine::Files::createDirectories(folder);
    if (made && !entry.local_link.empty()) made = engine::Files::createDirectories(folder / entry.local_link);
    if (!made) {
        engine::log::error("cannot save " + entry.asset_name + ": " + made.error());
        return false;
    }
    engine::Status written = engine::Files::writeAtomic(*file, request.bytes());
    if (!written) {
        engine::log::error("cannot save " + entry.asset_name + ": " + written.error());
        return false;
    }
    return true;
}
