#pragma once
// The result of one content-package request, and the kinds that decide what happens to a package
// after its asset has been delivered.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/ContentPackage.h"
#include "engine/assets/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// After the handlers of a successful result have run: `Permanent` closes the package and keeps the
// objects taken from it; `Temporary` closes it and destroys them (the delivered asset included);
// `Manual` keeps it open in the store's cache.
enum class BundleType { Permanent = 0, Temporary = 1, Manual = 2 };
// `update_available` is never produced.
enum class CheckResult { not_downloaded = 0, downloaded = 1, update_available = 2 };

template <>
struct engine::EnumNames<BundleType> {
    static constexpr std::pair<std::string_view, BundleType> values[] = {{"Permanent", BundleType::Permanent},
                                                                         {"Temporary", BundleType::Temporary},
                                                                         {"Manual", BundleType::Manual}};
};
template <>
struct engine::EnumNames<CheckResult> {
    static constexpr std::pair<std::string_view, CheckResult> values[] = {
        {"not_downloaded", CheckResult::not_downloaded},
        {"downloaded", CheckResult::downloaded},
        {"update_available", CheckResult::update_available}};
};

struct DownloadResultDataNew {
    engine::Ref<engine::Object> asset;  // the package's main object (a template)
    std::string asset_name;
    bool success = false;
    bool alreadyExists = false;  // the package could not be opened: open already, or not a package
    int id = -1;                 // the catalogue entry's id
    std::shared_ptr<engine::ContentPackage> ab;  // the package the asset came from
    engine::Ref<engine::Object> instance;        // the request's instance object

    DownloadResultDataNew() = default;
    explicit DownloadResultDataNew(std::string assetName) : asset_name(std::move(assetName)) {}
};
