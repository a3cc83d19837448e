#pragma once
// The result of one content-package request, and the kinds that decide what happens to a package
// after its asset has been delivered.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/ContentPackage.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"

// After the handlers of a successful result have run: `Permanent` closes the package and keeps the
// objects taken from it; `Temporary` closes it and destroys them (the delivered asset included);
// `Manual` keeps it open in the store's cache.
ENGINE_ENUM(BundleType, Permanent = 0, Temporary = 1, Manual = 2);
// `update_available` is never produced.
ENGINE_ENUM(CheckResult, not_downloaded = 0, downloaded = 1, update_available = 2);

// Why a request failed. Only `noConnection` means that no server was reached.
enum class DownloadFailure {
    none = 0,
    refused,       // the entry's names or the mirror link are unusable
    missing,       // the package is not on the device
    noConnection,  // no server could be reached
    serverError,   // the server answered with a status other than 2xx
    truncated,     // the body ended before its announced end
    tooLarge,      // the body is (or was announced) larger than the limit
    badRedirect,   // a redirect to another scheme (file://), or one redirect too many
    stalled,       // no byte for longer than the stall limit
    tooSlow,       // fewer bytes a second than the minimum rate, over the rate window
    timedOut,      // longer than the overall limit
    notAPackage,   // the bytes are no valid package (HTML, a bad checksum, cut short, another format)
    noAsset,       // the package holds no asset of the entry's name
    notSaved,      // the package could not be written to the device
    failed,        // anything else (a handler that threw, a lost instance)
};

struct DownloadResultDataNew {
    engine::Ref<engine::Object> asset;  // the package's main object (a template)
    std::string asset_name;
    bool success = false;
    bool alreadyExists = false;  // the package is open already: taken from the store's cache
    DownloadFailure failure = DownloadFailure::none;  // on a failure: its kind
    std::string cause;                                // on a failure: what went wrong, in words
    int id = -1;                                      // the catalogue entry's id
    std::shared_ptr<engine::ContentPackage> ab;       // the package the asset came from
    engine::Ref<engine::Object> instance;             // the request's instance object

    DownloadResultDataNew() = default;
    explicit DownloadResultDataNew(std::string assetName) : asset_name(std::move(assetName)) {}
};
