#include "game/scenes/LoadRouteAssets.h"

#include <algorithm>
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/WaitWithDeadline.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/Routeinfo.h"
#include "game/core/TimeData.h"
#include "game/scenes/Gameinstantiator.h"
#include "game/scenes/SceneryStreamHook.h"
#include "game/track/RouteDescription.h"
#include "game/track/RoutePackage.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"

ENGINE_REGISTER_COMPONENT(LoadRouteAssets)

void LoadRouteAssets::start() {
    engine::Ref<LoadRouteAssets> self(this);
    SceneryStreamHook::instantiateObject = [self](int from, int to, bool isChange) {
        return self ? self->InstantiateObject(from, to, isChange) : engine::Routine();
    };
    startRoutine(InstantiateObject(), "LoadRouteAssets.InstantiateObject");
}

engine::Routine LoadRouteAssets::InstantiateObject(int statingIndex, int endingIndex, bool _isChange) {
    const GameData* data = Game::gameData.get();
    if (!data || _isChange) co_return;
    const int reached = Game::next_station_index - 1;
    const int count = static_cast<int>(data->stationid.size());
    std::string stations;
    for (int i = std::max(reached, 0); i < std::min(endingIndex, count); ++i)
        stations += " " + std::to_string(data->stationid[static_cast<std::size_t>(i)]);
    co_await engine::seconds(0.5f);
    engine::log::debug("station scenery (" + std::to_string(statingIndex) + ", " +
                       std::to_string(endingIndex) + ") for the stations" + stations);
}

void LoadRouteAssets::onDestroy() {
    if (!packageSubscription_) return;
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get())
        store->downloadResultEvent.unsubscribe(packageSubscription_);
    packageSubscription_ = {};
}

engine::Object* LoadRouteAssets::builtRoute(std::string& error) {
    try {
        if (!routeFile.empty())
            return RoutePackage::buildTemplate(world(), RouteDescription::load(routeFile), "Route");
        GameData* data = Game::gameData.get();
        AllAssetManager* catalogue = MainController::allAssetManager.get();
        Routeinfo* routes = catalogue ? catalogue->routeInfo() : nullptr;
        if (!data || !routes) {
            error = "there is no scenario or no route catalogue";
            return nullptr;
        }
        const auto index = static_cast<std::size_t>(data->route_id);
        RouteClass* route = data->route_id >= 0 && index < routes->routeClass.size()
                                ? routes->routeClass[index].get()
                                : nullptr;
        AssetBundleClass* entry = route ? route->getComponent<AssetBundleClass>() : nullptr;
        if (!entry) {
            error = "route " + std::to_string(data->route_id) + " is not in the catalogue";
            return nullptr;
        }
        if (entry->downloadState == DownloadState::built_in) {
            const auto file = engine::Paths::packages() / entry->local_link / (entry->asset_name + ".json");
            return RoutePackage::buildTemplate(world(), RouteDescription::load(file.string()),
                                               entry->asset_name);
        }
        AssetBundleDownload* store = MainController::assetBundleDownload.get();
        if (!store || !store->checkIfLocal(*entry)) {
            error = "the route " + entry->object().name + " is not on this device";
            return nullptr;
        }
        RoutePackage::registerBuilder();
        awaitedId_ = entry->id;
        packageError_.clear();
        packageSubscription_ = store->downloadResultEvent.subscribe(
            this, [this](const DownloadResultDataNew& r) { onPackage(r); });
        store->loadFromLocal(*entry, BundleType::Manual);
        return nullptr;
    } catch (const std::exception& e) {
        error = std::string("the route cannot be built: ") + e.what();
        return nullptr;
    }
}

void LoadRouteAssets::onPackage(const DownloadResultDataNew& result) {
    if (result.id != awaitedId_) return;
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get())
        store->downloadResultEvent.unsubscribe(packageSubscription_);
    packageSubscription_ = {};
    if (result.success && result.asset) {
        routeTemplate_ = result.asset;
    } else {
        packageError_ = "the route's package could not be loaded";
    }
}

engine::Routine LoadRouteAssets::InstantiateObject() {
    engine::World& w = world();
    sceneryRoot = w.createObject("Scenery");
    std::string error;
    engine::Object* route = builtRoute(error);
    const bool own = route != nullptr;  // built here: a template of this world to free afterwards
    if (!route && error.empty()) {
        engine::WaitOutcome loaded = co_await engine::waitWithDeadline(
            [this] { return static_cast<bool>(routeTemplate_); }, kPackageWaitSeconds,
            "the route's package did not load in time", [this] { return packageError_; });
        route = routeTemplate_.get();
        error = loaded.reason;
    }
    if (!route) {
        Game::failDrive(w, error);
        co_return;
    }
    routeNetwork = engine::instantiate(*route, sceneryRoot.get());
    if (own) w.destroyTemplate(route);

    // The scene root's builder and the track registry in one step, the switch registry two frames later.
    w.createObject("GameInstantor", sceneryRoot.get())->addComponent<Gameinstantiator>();
    w.createObject("TrackManager", sceneryRoot.get())->addComponent<TrackManager>();
    co_await engine::frames(2);
    w.createObject("TrackChangeTechController", sceneryRoot.get())->addComponent<TrackChangeTechController>();

    // The station scenery streams from the start station on once it exists; the clock starts and
    // the loading screen closes 8 s after the first pass.
    co_await engine::seconds(kCloseDelaySeconds);
    if (TimeData* clock = Game::gameTimeData.get()) clock->Init();
    if (DynamicLoad* load = MainController::dynamicLoad.get()) load->CloseLoadingScreen();
    loadingScreenClosed = true;
}
