/*
 * Gets the route of a drive and builds its scenery in steps spread over frames. A start routine
 * clears what the last drive left, then the route's main object is taken from a description file,
 * a local package or a built-in description, and kept in a static reference. InstantiateObject
 * then makes the scene roots, drops the station groups already passed, builds those ahead and
 * opens the drive. Later calls come through SceneryStreamHook with the change flag chosen by the
 * caller, and reuse the same route and detail level. A route that cannot be had ends in `fail`,
 * which drops the store handlers before it ends the drive.
 */
#include "game/scenes/LoadRouteAssets.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/WaitWithDeadline.h"
#include "engine/core/World.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Paths.h"
#include "engine/render/GarbageCollector.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CoachClass.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/RouteClass.h"
#include "game/core/Routeinfo.h"
#include "game/core/TimeData.h"
#include "game/evaluation/ScoreController.h"
#include "game/presentation/HelpController.h"
#include "game/scenes/Gameinstantiator.h"
#include "game/scenes/InputController.h"
#include "game/scenes/SceneryStreamHook.h"
#include "game/track/AssetDetail.h"
#include "game/track/RouteDescription.h"
#include "game/track/RoutePackage.h"
#include "game/track/StationAssets.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"

ENGINE_REGISTER_COMPONENT(LoadRouteAssets)

engine::Ref<engine::Object> LoadRouteAssets::routeAssets;
// The highest layer index that BuildStationGroup instantiates; BuildSceneRoots sets it from
// detailLevel, and station passes without a change of scene reuse it.
int LoadRouteAssets::timeindex = 1;
// True until the first finished InstantiateObject has sent the option analytics. Being static, it
// outlives this component, so the analytics are sent again only after `reset`.
bool LoadRouteAssets::isSetting = true;

void LoadRouteAssets::reset() {
    routeAssets = {};
    timeindex = 1;
    isSetting = true;
}

namespace {
// A built-in route is the description "<local_link><asset_name>.json" in the packages folder,
// made into its main object the first time a drive asks for it.
engine::Object* builtInRoute(engine::World& world, const AssetBundleClass& entry) {
    // The same path is the key in Resources and, with ".json" added, the place of the description
    // under the packages folder.
    const std::string path = entry.local_link + entry.asset_name;
    // A path already registered is not registered again, so a later drive on the same route goes
    // straight to the load.
    if (!engine::Resources::hasBuiltin(path)) {
        const std::string name = entry.asset_name;
        // The builder holds copies of the path and name, not the catalogue entry, so it does not
        // depend on the entry still existing when it runs.
        engine::Resources::registerBuiltin(path, [path, name](engine::World& w) {
            const auto file = engine::Paths::packages() / (path + ".json");
            return RoutePackage::buildTemplate(w, RouteDescription::load(file.string()), name);
        });
    }
    return engine::Resources::load(world, path);
}

// A missing GameData or an index past the end gives an empty string, so the crash text can be put
// together even for a trip with fewer than two stations.
std::string stopId(const GameData* data, std::size_t i) {
    return data && i < data->stationid.size() ? std::to_string(data->stationid[i]) : std::string();
}

// "True" or "False".
std::string flag(bool on) {
    return on ? "True" : "False";
}
}  // namespace

void LoadRouteAssets::start() {
    // The hook outlives this component, so it captures a Ref and not a bare `this`. Once the
    // component is gone the hook hands back an empty routine instead of calling into a dead
    // object.
    engine::Ref<LoadRouteAssets> self(this);
    SceneryStreamHook::instantiateObject = [self](int from, int to, bool isChange) {
        return self ? self->InstantiateObject(from, to, isChange) : engine::Routine();
    };
    startRoutine(StartRoutine(), "LoadRouteAssets.StartRoutine");
}

// Only the route built from `routeFile` is destroyed here, because this component made that
// template itself; package and built-in routes are left to the resource and package stores.
void LoadRouteAssets::onDestroy() {
    unsubscribe();
    if (ownRoute_) world().destroyTemplate(ownRoute_);
    ownRoute_ = nullptr;
}

// The clean-up is spread over frames and runs before the new route is requested. Clearing the
// static reference also matters to InstantiateAbsentChapter, which looks for a route only while
// that reference is empty; a leftover would make it skip the search.
engine::Routine LoadRouteAssets::StartRoutine() {
    engine::World& w = world();
    co_await engine::nextFrame();
    // What the last drive left: its route, the templates nothing uses and the package cache.
    routeAssets = {};
    engine::Resources::unloadUnusedAssets(w);
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get()) store->removeFromMemory();
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    // The request comes after removeFromMemory, so the package of this drive is not fetched into a
    // cache that is about to be emptied.
    InstantiateAbsentChapter();
}

// `route_id` is used as an index into the catalogue's route list. A negative or too large id, an
// empty slot, a missing catalogue or a route without an AssetBundleClass all give null, so callers
// must check.
AssetBundleClass* LoadRouteAssets::routeEntry() {
    const GameData* data = Game::gameData.get();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    Routeinfo* routes = catalogue ? catalogue->routeInfo() : nullptr;
    if (!data || !routes || data->route_id < 0) return nullptr;
    const auto index = static_cast<std::size_t>(data->route_id);
    RouteClass* route = index < routes->routeClass.size() ? routes->routeClass[index].get() : nullptr;
    return route ? route->getComponent<AssetBundleClass>() : nullptr;
}

// Used for messages, so it gives text in every case: the route's name if it has one, else "route
// 7" for id 7, or "route -1" without GameData.
std::string LoadRouteAssets::routeName() {
    AssetBundleClass* entry = routeEntry();
    const RouteClass* route = entry ? entry->getComponent<RouteClass>() : nullptr;
    if (route && !route->name.empty()) return route->name;
    const GameData* data = Game::gameData.get();
    return "route " + std::to_string(data ? data->route_id : -1);
}

void LoadRouteAssets::subscribe() {
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    if (!store) return;
    // Old subscriptions go first, so a second call cannot leave two handlers that would each start
    // InstantiateObject for one result.
    unsubscribe();
    resultSubscription_ = store->downloadResultEvent.subscribe(
        this, [this](const DownloadResultDataNew& r) { LoadedFromLocal(r); });
    completedSubscription_ = store->DownloadResultCompletedEvent.subscribe(this, [this] { AllCompleted(); });
}

// May be called repeatedly: `fail`, AllCompleted, onDestroy and the normal end of the search all
// come here. The tokens are emptied each time, so a later call finds nothing to remove.
void LoadRouteAssets::unsubscribe() {
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    if (store && resultSubscription_) store->downloadResultEvent.unsubscribe(resultSubscription_);
    if (store && completedSubscription_)
        store->DownloadResultCompletedEvent.unsubscribe(completedSubscription_);
    resultSubscription_ = {};
    completedSubscription_ = {};
}

// Joins the error, the asset name in `s` and the ids of the first two stations, padded with
// spaces. For error "E", asset "R" and stations 4 and 9 the parts read E, Stations, R, 4, 9;
// `withRoute` adds the route id at the end.
std::string LoadRouteAssets::crashText(const std::string& what, bool withRoute) const {
    const GameData* data = Game::gameData.get();
    std::string text = what + "   Stations      " + s + std::string(8, ' ') + stopId(data, 0) +
                       std::string(5, ' ') + stopId(data, 1);
    if (withRoute) text += std::string(11, ' ') + std::to_string(data ? data->route_id : -1);
    return text;
}

void LoadRouteAssets::fail(const std::string& reason) {
    // Unsubscribing first keeps a late package result from building scenery for a drive that is
    // being ended.
    unsubscribe();
    DynamicLoad::failDrive(world(), reason);
}

// Tries the sources in order: a route already held, `routeFile`, a package on the device, then the
// built-in description. A local package therefore wins over the built-in form of the same entry.
// Exceptions from any source are logged, reported by mail and end the drive.
void LoadRouteAssets::InstantiateAbsentChapter() {
    try {
        // The handlers must be in place before loadFromLocal, because a result may arrive during
        // that very call.
        subscribe();
        if (!routeAssets && !routeFile.empty()) {
            // `ownRoute_` remembers the template so that onDestroy can destroy it; setting
            // `routeAssets` from it makes the catalogue search below be skipped.
            ownRoute_ = RoutePackage::buildTemplate(world(), RouteDescription::load(routeFile), "Route");
            routeAssets = ownRoute_;
            startRoutine(InstantiateObject(0, 2, true), "LoadRouteAssets.InstantiateObject");
        }
        if (!routeAssets) {
            AssetBundleClass* entry = routeEntry();
            if (!entry) {
                const GameData* data = Game::gameData.get();
                fail("route " + std::to_string(data ? data->route_id : -1) + " is not in the catalogue");
                return;
            }
            AssetBundleDownload* store = MainController::assetBundleDownload.get();
            if (store && store->checkIfLocal(*entry)) {
                // An error left from an earlier request would otherwise keep AwaitPackage from
                // being started and from reporting a timeout.
                packageError_.clear();
                store->loadFromLocal(*entry, BundleType::Manual);
                // The handlers stay until the store has no request left; the wait is bounded.
                if (!routeAssets && packageError_.empty())
                    startRoutine(AwaitPackage(), "LoadRouteAssets.AwaitPackage");
                return;
            }
            if (entry->downloadState == DownloadState::built_in) {
                engine::Object* route = builtInRoute(world(), *entry);
                // A main object without StationAssets has no stations to build from, so it is
                // refused here and handled like a failed load.
                if (!route || !route->getComponent<StationAssets>())
                    throw std::runtime_error("the built-in route " + entry->asset_name +
                                             " could not be made");
                routeAssets = route;
                startRoutine(InstantiateObject(0, 2, true), "LoadRouteAssets.InstantiateObject");
            } else {
                unsubscribe();
                fail("the route " + routeName() + " is not on this device");
                return;
            }
        }
        unsubscribe();
    } catch (const std::exception& e) {
        engine::log::error(std::string("the route cannot be had: ") + e.what());
        FeatureManager::SendEmail(crashText(e.what(), false));
        fail("the route " + routeName() + " could not be loaded");
    }
}

// Guards against a package result that never comes. It calls `fail` only when `packageError_` is
// empty, since LoadedFromLocal has otherwise already ended the drive and a second failure would be
// reported for the same cause.
engine::Routine LoadRouteAssets::AwaitPackage() {
    engine::WaitOutcome loaded = co_await engine::waitWithDeadline(
        [] { return static_cast<bool>(routeAssets); }, kPackageWaitSeconds,
        "the route " + routeName() + " did not load in time", [this] { return packageError_; });
    // A failed result has already ended the drive.
    if (!loaded && packageError_.empty()) fail(loaded.reason);
}

void LoadRouteAssets::LoadedFromLocal(const DownloadResultDataNew& _drdn) {
    try {
        s.clear();
        const AssetBundleClass* entry = routeEntry();
        // The event carries the results of every request of the store, so a result with another id
        // is ignored and the wait goes on.
        if (!entry || _drdn.id != entry->id) return;
        engine::Object* asset = _drdn.asset.get();
        // Set before the checks that may throw, so that crashText can name the package even when
        // it gave no object.
        s += asset ? asset->name : _drdn.asset_name;
        if (!asset) throw std::runtime_error("the route package " + _drdn.asset_name + " gave no object");
        if (!asset->getComponent<StationAssets>())
            throw std::runtime_error("the route package " + _drdn.asset_name + " holds no route");
        routeAssets = asset;
        startRoutine(InstantiateObject(0, 2, true), "LoadRouteAssets.InstantiateObject");
    } catch (const std::exception& e) {
        engine::log::error(std::string("the route cannot be had: ") + e.what());
        // Stored before `fail` so that the waiting routine, or the check right after
        // loadFromLocal, can tell a failed result from one still to come.
        packageError_ = e.what();
        FeatureManager::SendEmail(crashText(e.what(), true));
        fail("the route " + routeName() + " could not be loaded");
    }
}

void LoadRouteAssets::AllCompleted() {
    unsubscribe();
}

StationAssets* LoadRouteAssets::stationAssets() const {
    engine::Object* main = routeAssets.get();
    return main ? main->getComponent<StationAssets>() : nullptr;
}

// Takes the graphics quality, or 1 without options, and caps it at 1 while `timer` is below 6 or
// above 20. Quality 2 at 21.5 gives 1, quality 0 at 21.5 stays 0, and exactly 6 or 20 is not
// capped.
int LoadRouteAssets::detailLevel() {
    const OptionsData* options = MainController::optionData.get();
    int level = options ? options->graphicsQuality(1) : 1;
    const GameData* data = Game::gameData.get();
    if (data && (data->timer < 6.0f || data->timer > 20.0f)) level = std::min(level, 1);
    return level;
}

// Finds the layers by comparing the children's names with `Details`: children named as entries 0
// and 2 are logged as "layers 0 2", and other children are left out.
void LoadRouteAssets::logGroup(const char* what, const engine::Object& group) const {
    std::string layers;
    for (int i = 0; i < group.childCount(); ++i) {
        const std::string& name = group.childAt(i)->name;
        for (std::size_t m = 0; m < Details.size(); ++m)
            if (name == Details[m]) layers += " " + std::to_string(m);
    }
    engine::log::debug(std::string("scenery: ") + what + " " + group.name + " (layers" +
                       (layers.empty() ? std::string(" none") : layers) + ")");
}

engine::Routine LoadRouteAssets::BuildSceneRoots() {
    // One step per frame: the route's shared objects two frames before the scene root's builder,
    // four before the switch registry (both look up the route's objects).
    engine::World& w = world();
    temp = w.createObject("Assets_Parent");
    co_await engine::nextFrame();
    // Must be set before any station group is built, since BuildStationGroup compares layer
    // indices with it.
    timeindex = detailLevel();
    AssetTypeDataParent = w.createObject("AssetsParent");
    // The shared objects are optional: without them the "Essentials" object is not made and the
    // remaining steps still run.
    if (StationAssets* assets = stationAssets(); assets && assets->common) {
        engine::Object* essentials = engine::instantiate(*assets->common, AssetTypeDataParent.get());
        essentials->name = "Essentials";
    }
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    w.createObject("GameInstantor", temp.get())->addComponent<Gameinstantiator>();
    w.createObject("TrackManager", temp.get())->addComponent<TrackManager>();
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    w.createObject("TrackChangeTechController", temp.get())->addComponent<TrackChangeTechController>();
    co_await engine::nextFrame();
}

// `kept` is set only if a group of the current station exists, and BuildStationsAhead then skips
// that station. With groups 3, 5, 8 and current 5, group 3 is erased at index 0, 5 moves there and
// is kept, and 8 is erased at index 1. On the first pass the list is empty and the routine ends
// without waiting.
engine::Routine LoadRouteAssets::DropPassedStations(int current, int& kept) {
    // The groups of every station but the one just reached go, one each 0.5 s.
    for (std::size_t k = 0; k < routeObject.size();) {
        if (routeObject[k].id == current) {
            kept = current;
            ++k;
            continue;
        }
        if (engine::Object* group = routeObject[k].routeObjectData.get()) {
            logGroup("destroyed", *group);
            group->destroy();
        }
        // The index is not advanced after an erase, because the next entry has moved into this
        // place. The entry goes even if its object was already destroyed.
        routeObject.erase(routeObject.begin() + static_cast<std::ptrdiff_t>(k));
        co_await engine::seconds(kDestroyWaitSeconds);
    }
}

engine::Routine LoadRouteAssets::BuildStationsAhead(int current, int kept, int endingIndex) {
    // The stations of the way ahead, each entry of theirs layer by layer up to the detail level.
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    toRoutes.clear();
    if (CityClass* node = catalogue ? catalogue->GetCityClassFromID(current) : nullptr) {
        toRoutes.emplace_back(node);
        Traverse(node, endingIndex);
    }
    // The loop below waits across frames, so it walks a copy that a new selection in `toRoutes`
    // cannot disturb.
    const std::vector<engine::Ref<CityClass>> chosen = toRoutes;
    for (const engine::Ref<CityClass>& ref : chosen) {
        CityClass* node = ref.get();
        StationAssets* assets = stationAssets();
        if (!node || !assets) continue;
        // Copied for the same reason: BuildStationGroup holds a reference to an entry while it
        // waits, and that reference must stay valid.
        const std::vector<StationDetails> entries = assets->_stationDetails;
        for (const StationDetails& entry : entries) {
            // A station whose group was kept is passed over, so its scenery is not built twice.
            if (entry.stationId != node->stationid || entry.stationId == kept) continue;
            co_await BuildStationGroup(node->object().name, entry);
        }
    }
}

engine::Routine LoadRouteAssets::BuildStationGroup(const std::string& name, const StationDetails& entry) {
    engine::Object* group = world().createObject(name);
    // Listed before its layers are made, so that DropPassedStations can find and destroy a group
    // that is still only partly built.
    routeObject.push_back({engine::Ref<engine::Object>(group), entry.stationId});
    // The group may be destroyed while this routine waits between layers. The Ref shows that, and
    // the remaining layers are then skipped.
    engine::Ref<engine::Object> groupRef(group);
    const AssetDetail* detail =
        entry.stationAssetss ? entry.stationAssetss->getComponent<AssetDetail>() : nullptr;
    const std::vector<TrackSetDetail> sets = detail ? detail->assets : std::vector<TrackSetDetail>{};
    for (const TrackSetDetail& set : sets) {
        for (std::size_t m = 0; m < set.details.size(); ++m) {
            engine::Object* layer = set.details[m].get();
            // With `timeindex` 1, layers 0 and 1 are made and layer 2 is skipped. Empty slots are
            // skipped too and cost no frames, while each layer made is followed by two frames of
            // waiting.
            if (static_cast<int>(m) > timeindex || !layer || !groupRef) continue;
            engine::instantiate(*layer, groupRef.get());
            co_await engine::nextFrame();
            co_await engine::nextFrame();
        }
    }
    if (groupRef) logGroup("built", *groupRef);
}

void LoadRouteAssets::OpenDrive() {
    // The first pass starts the clock, closes the loading screen and offers the door help.
    if (TimeData* clock = Game::gameTimeData.get()) clock->Init();
    if (DynamicLoad* load = MainController::dynamicLoad.get()) load->CloseLoadingScreen();
    // Set even when there was no loading screen to close, so it marks that the drive was opened.
    loadingScreenClosed = true;
    if (ScoreController::passengerCoaches())
        if (InputController* controllers = Game::inputController.get())
            if (HelpController* help = controllers->helpController.get()) help->CryForHelp(HelpType::Door);
}

// With `_isChange` true this is the opening pass, which makes the scene roots first and opens the
// drive at the end; with false it only renews the stations. `endingIndex` counts from one: 2 means
// the second entry of `stationid`.
engine::Routine LoadRouteAssets::InstantiateObject(int statingIndex, int endingIndex, bool _isChange) {
    (void)statingIndex;
    if (_isChange) co_await BuildSceneRoots();

    const GameData* data = Game::gameData.get();
    // The index of the station last reached, never below 0: next_station_index 4 gives 3, while 1
    // and 0 both give 0. An index past the trip's end, or no GameData, makes `current` 0.
    const int reached = Game::next_station_index - 1 >= 1 ? Game::next_station_index - 1 : 0;
    const int current = data && reached < static_cast<int>(data->stationid.size())
                            ? data->stationid[static_cast<std::size_t>(reached)]
                            : 0;
    int kept = 0;
    // Dropping must finish before building, because it decides `kept` and would otherwise also
    // remove the groups just built for the stations ahead.
    co_await DropPassedStations(current, kept);
    co_await BuildStationsAhead(current, kept, endingIndex);
    co_await engine::nextFrame();
    co_await engine::seconds(kCloseDelaySeconds);

    temp = {};
    // Comes after the stations are built and the closing delay has passed, so the loading screen
    // covers the whole construction.
    if (_isChange) OpenDrive();
    if (isSetting) {
        Analytics();
        isSetting = false;
    }
    engine::GarbageCollector::collect(world());
}

// Walks the station graph depth first, in both directions, and collects stations in `toRoutes`
// until the target is among them. Junctions are passed through but not listed. Stations met on
// side branches before the target stay in the list. Nothing is added when `ending` is outside 1 to
// the number of stops.
void LoadRouteAssets::Traverse(CityClass* root, int ending) {
    const GameData* data = Game::gameData.get();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    if (!root || !data || !catalogue || ending < 1 || ending > static_cast<int>(data->stationid.size()))
        return;
    // `ending` counts from one, so 2 reads `stationid[1]`.
    const int target = data->stationid[static_cast<std::size_t>(ending - 1)];
    CityClass* targetNode = catalogue->GetCityClassFromID(target);
    const auto listed = [this](const CityClass* c) {
        return std::any_of(toRoutes.begin(), toRoutes.end(),
                           [c](const engine::Ref<CityClass>& r) { return r.get() == c; });
    };
    if (root->stationid == target) {
        // The target, and the stations one junction beyond it on either side.
        if (!listed(root)) toRoutes.emplace_back(root);
        // Follows an edge only if it leads to a junction, and leaves that junction on the side it
        // was heading for: next to next, previous to previous. So the selection does not turn back
        // at the junction, and `listed` keeps out stations already chosen.
        const auto beyond = [&](const std::vector<CityConnectionData>& edges, bool forward) {
            for (const CityConnectionData& e : edges) {
                CityClass* junction = e.Cities.get();
                if (!junction || !junction->isJunction()) continue;
                for (const CityConnectionData& f :
                     forward ? junction->next_cities : junction->previous_cities)
                    if (CityClass* n = f.Cities.get(); n && !listed(n)) toRoutes.emplace_back(n);
            }
        };
        beyond(root->next_cities, true);
        beyond(root->previous_cities, false);
        return;
    }
    const auto visit = [&](CityClass* n) {
        if (!n) return;
        if (!n->isJunction()) {
            // A listed station is not entered again, which ends the walk on loops and stops it
            // from going back the way it came.
            if (listed(n)) return;
            toRoutes.emplace_back(n);
        } else if (root->isJunction()) {
            // Junctions are not listed, so nothing would mark them as visited and two adjoining
            // ones could send the recursion back and forth without end. Refusing that step means
            // each passage through a junction must reach a new station to go on.
            engine::log::warning("station graph: the junction " + root->object().name +
                                 " adjoins the junction " + n->object().name +
                                 "; the walk does not go on there");
            return;
        }
        // Checked again before each descent, because a branch walked earlier may have found the
        // target. Remaining neighbour stations are then still listed, but not walked further.
        if (!listed(targetNode)) Traverse(n, ending);
    };
    for (const CityConnectionData& e : root->next_cities) visit(e.Cities.get());
    for (const CityConnectionData& e : root->previous_cities) visit(e.Cities.get());
}

// Sends the chosen options, one call per setting. Settings whose row is absent are skipped;
// without OptionsData nothing is sent.
void LoadRouteAssets::Analytics() {
    const OptionsData* options = MainController::optionData.get();
    if (!options) return;
    const auto& play = options->gamePlayData;
    // The enum value is the row's index in `gamePlayData`. A list shorter than the enum gives null
    // instead of a read past its end.
    const auto row = [&play](GamePlayEnumData r) -> const GamePlayData* {
        const auto i = static_cast<std::size_t>(r);
        return i < play.size() ? &play[i] : nullptr;
    };
    if (!options->graphicsData.empty()) {
        const int level = options->graphicsQuality(0);
        // A level with an entry in `Details` is sent by name; one outside that range is sent as
        // its number.
        MainController::AnalyticsScreen("Graphics", level >= 0 && level < static_cast<int>(Details.size())
                                                        ? Details[static_cast<std::size_t>(level)]
                                                        : std::to_string(level));
    }
    if (const GamePlayData* d = row(GamePlayEnumData::Difficulty))
        MainController::AnalyticsScreen(
            "GameData", std::string(engine::enumName(static_cast<GamePlayDifficulty>(d->gamePlayButton))));
    if (const GamePlayData* d = row(GamePlayEnumData::Driving_Control))
        MainController::AnalyticsScreen("DrivingControl", flag(d->gamePlayToggle));
    if (const GamePlayData* d = row(GamePlayEnumData::Rail_Traffic))
        MainController::AnalyticsScreen("Rail Traffic", flag(d->gamePlayToggle));
    if (const GamePlayData* d = row(GamePlayEnumData::Speed_Unit))
        MainController::AnalyticsScreen("Speed Unit", flag(d->gamePlayToggle));
    const LocalizationManager* texts = LocalizationManager::instance.get();
    const int language = options->language;
    // A language index outside the name list, or no LocalizationManager, sends an empty name, so
    // the call is still made.
    const bool known = texts && language >= 0 && language < static_cast<int>(texts->languageName.size());
    MainController::AnalyticsScreen("Language",
                                    known ? texts->languageName[static_cast<std::size_t>(language)] : "");
}
