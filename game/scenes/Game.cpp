/*
 * Runs the start of a drive as a chain of frame-spread routines: it prepares templates and track
 * data, loads the player's locomotive, coaches and payload, has the train builder assemble them,
 * then starts traffic and the input controllers. StartRoutine leads the chain and launches
 * SpawnPlayer as a separate routine. Steps that can fail report a reason as text, where empty
 * means success, and a failed player spawn or platform wait goes to failDrive. Content and the
 * finished train arrive through event callbacks that fill member references, which the routines
 * poll under a deadline. Those members must therefore be cleared before each new request.
 */
#include "game/core/Game.h"

#include <algorithm>
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WaitWithDeadline.h"
#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "game/cab/EnginePowerCalculation.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/content/AssetBundleDownload.h"
#include "game/content/DownloadInstance.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/CoachClass.h"
#include "game/core/EngineClass.h"
#include "game/core/GameData.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/core/TimeData.h"
#include "game/presentation/CheckFrameRate.h"
#include "game/scenes/InputController.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/track/PathFinder.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainManager.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(Game)

void Game::registerTemplates() {
    // The hasBuiltin checks below make repeated calls harmless: StartRoutine calls this at each
    // start, and a path that is already registered keeps its first factory.
    InputController::registerTemplate();
    if (!engine::Resources::hasBuiltin(templatePath))
        engine::Resources::registerBuiltin(templatePath, [](engine::World& world) {
            engine::Object* root = world.createTemplate("Game");
            root->addComponent<Game>();
            return root;
        });
    if (!engine::Resources::hasBuiltin(trainManagerPath))
        engine::Resources::registerBuiltin(trainManagerPath, [](engine::World& world) {
            engine::Object* root = world.createTemplate("TrainManager");
            root->addComponent<TrainManager>();
            return root;
        });
}

// Runs first in StartRoutine, so the train types and the planner are registered before the train
// builder's template is instantiated and long before any train is built.
void Game::publishLinks() {
    TrainManager::registerTypes();
    TrainPathFinder::registerPlanner();
}

// Does nothing while no track registry is published, so callers need no check of their own. A null
// argument leaves no train out of the pass.
void Game::refreshAllTrains(TrackItem* except) {
    if (TrackManager* registry = TrackChangeTechController::trackManager.get())
        registry->refreshAllTrains(except);
}

void Game::failDrive(engine::World& world, const std::string& reason) {
    DynamicLoad::failDrive(world, reason);
}

// ---------------------------------------------------------------- frame

void Game::start() {
    startRoutine(StartRoutine(), "Game.StartRoutine");
}

// Passes the frame on to the input controllers; until that reference is set, a frame does nothing
// here.
void Game::update() {
    if (InputController* controllers = inputController.get()) controllers->MyUpdate();
}

// Both event callbacks capture this object, so they must be removed before it goes, or a late
// download result or finished train would call into a destroyed component.
void Game::onDestroy() {
    unsubscribeDownloads();
    if (TrainManager* builder = trainManager.get())
        builder->EnginePointReturnEvent.unsubscribe(pointSubscription_);
}

// ---------------------------------------------------------------- start routine

engine::Routine Game::StartRoutine() {
    // The hooks, the train names, the templates and the train builder from its template.
    publishLinks();
    failure.clear();
    alltrainName.assign(trainName.begin(), trainName.end());
    registerTemplates();
    if (engine::Object* t = engine::Resources::load(trainManagerPath)) {
        engine::Object* copy = engine::instantiate(*t, GameScene.get());
        trainManager = copy->getComponent<TrainManager>();
    }
    // The instantiated builder gets a frame of its own before the routine looks for other scene
    // objects.
    co_await engine::nextFrame();

    // The route loader, and the route's stations as the computer-driven trains' spawn stations.
    if (engine::Object* loader = engine::Object::find("LoadRouteAssets"))
        loadRouteAsstes = loader->getComponent<LoadRouteAssets>();
    // The station list is emptied before it is refilled, so a second run does not add the route's
    // stations twice. Without a catalogue or a scenario it simply stays empty.
    next_station_index = 0;
    AI_Stations.clear();
    if (AllAssetManager* catalogue = MainController::allAssetManager.get(); catalogue && gameData)
        for (CityClass* c : catalogue->GetCityClassesFromRouteId(gameData->route_id, true))
            AI_Stations.emplace_back(c);

    // Once the track registry is published: fresh ids, and a second for the network to settle.
    while (!TrackChangeTechController::trackManager) co_await engine::nextFrame();
    // Ids handed out earlier are forgotten here, so getUniqueID can give the same numbers again
    // for this drive.
    usedIDs = {};
    isInitialised = false;
    co_await engine::seconds(1.0f);

    // The path finder.
    uniqueID = 0;
    pathfinder = object().addComponent<PathFinder>();

    // The platforms' targets, once every platform is ready. A route without tracks or platforms can
    // never get ready: it ends the drive with the reason.
    {
        // The first function says when the wait is over, the last one gives a reason to stop
        // early. An empty reason means keep waiting, so a route that can never get ready fails
        // within a few checks and not only at the deadline.
        const engine::WaitOutcome ready = co_await engine::waitWithDeadline(
            [] {
                TrackManager* registry = TrackChangeTechController::trackManager.get();
                return registry && registry->checkIfAllPlatformsInitialized();
            },
            kPlatformWaitSeconds, "the route's platforms did not get ready in time",
            // The platforms register a frame after the path finder exists: none after a few frames
            // means the route has none.
            [checks = 0]() mutable {
                TrackManager* registry = TrackChangeTechController::trackManager.get();
                // The counter moves only once a registry exists, because the test stops at a null
                // one. Checks one to nine then return no reason, and the tenth is the first that
                // may report missing tracks or platforms.
                if (!registry || ++checks < 10) return std::string();
                if (registry->tracks.empty()) return std::string("the route has no tracks");
                if (registry->platforms.empty()) return std::string("the route has no platforms");
                return std::string();
            });
        if (!ready) {
            failDrive(world(), ready.reason);
            co_return;
        }
        // The targets are calculated before SpawnPlayer starts below, so the platforms already
        // have them when a train is first planned from one.
        TrackChangeTechController::trackManager->calculateTargetsForAllPlatforms();
    }
    co_await engine::nextFrame();

    // The player's train, which starts the computer-driven trains in its turn.
    startRoutine(SpawnPlayer(), "Game.SpawnPlayer");
    // The spawn runs as its own routine and is not awaited, so the sound and the frame-rate probe
    // go ahead even while content is still loading or after the spawn has failed.
    co_await engine::nextFrame();

    co_await engine::nextFrame();

    // The sound volume; the frame-rate probe a while later.
    SoundInit();
    co_await engine::seconds(kProbeDelaySeconds);

    // The frame-rate probe, on the first drive only.
    if (!engine::Prefs::hasKey("checkFrame")) {
        auto* probe = world().createObject("Checkframerate")->addComponent<CheckFrameRate>();
        if (InputController* controllers = inputController.get()) controllers->checkframerate = probe;
        // Only the presence of this key is tested above, so storing it is what keeps later drives
        // from creating another probe.
        engine::Prefs::setInt("checkFrame", 1);
    }
    co_await engine::nextFrame();
}

void Game::SoundInit() {
    engine::Prefs::setFloat("sound1", 1.0f);
    masterVolume = engine::Prefs::getFloat("sound1", 1.0f);
    engine::AudioSystem::of(world()).masterVolume = masterVolume;
}

// ---------------------------------------------------------------- spawning the player's train

namespace {
// Copies one named child of a content object under the given parent. A missing part gives null and
// not an error, since the caller decides whether it can do without it.
engine::Object* copyPart(const engine::Object& content, const char* part, engine::Object* parent) {
    const engine::Object* p = content.child(part);
    return p ? engine::instantiate(*p, parent) : nullptr;
}

// Label for messages: an entry on an object named Express with id 12 reads "Express (12)".
std::string entryName(const AssetBundleClass& entry) {
    return entry.object().name + " (" + std::to_string(entry.id) + ")";
}
}  // namespace

// Has two ways to finish. Built-in content is copied at once, so the model members are set on
// return; a local package is only requested here and OnDownloadComplete sets them later. An empty
// result therefore means no problem so far, and callers still wait on the model through
// contentLoaded.
std::string Game::loadContent(const AssetBundleClass& entry) {
    if (entry.downloadState == DownloadState::built_in) {
        engine::Object* content = engine::Resources::load(entry.local_link);
        if (!content) return "the built-in content of " + entryName(entry) + " is missing";
        if (entry.assetType == AssetBundleType::engine) {
            // A missing EnginePower is not reported here; drivabilityProblem finds the null
            // reference and refuses the locomotive with its own reason.
            engine_power = copyPart(*content, "EnginePower", &object());
            engine_model = copyPart(*content, "EngineModel", &object());
            if (!engine_model) return entryName(entry) + " has no EngineModel";
        } else {
            coach_model = copyPart(*content, "Coach", &object());
            if (!coach_model) return entryName(entry) + " has no Coach";
        }
        return {};
    }
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    if (!store) return "no content store for " + entryName(entry);
    if (!store->checkIfLocal(entry)) return entryName(entry) + " is not on this device";
    // Subscribing comes before the request, so a result raised during the load call itself is not
    // missed.
    subscribeDownloads(entry.id);
    store->loadFromLocal(entry, BundleType::Manual);
    return {};
}

// At most one request is followed at a time: the previous subscription is dropped first. Clearing
// the error text matters too, because contentLoaded would take an old message as the failure of
// the new request.
void Game::subscribeDownloads(int id) {
    unsubscribeDownloads();
    awaitedId_ = id;
    loadError_.clear();
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get())
        downloadSubscription_ = store->downloadResultEvent.subscribe(
            this, [this](const DownloadResultDataNew& r) { OnDownloadComplete(r); });
}

void Game::unsubscribeDownloads() {
    // An empty subscription means there is nothing to remove, which lets onDestroy and
    // subscribeDownloads call this at any time.
    if (!downloadSubscription_) return;
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get())
        store->downloadResultEvent.unsubscribe(downloadSubscription_);
    downloadSubscription_ = {};
}

void Game::OnDownloadComplete(const DownloadResultDataNew& _data) {
    // Results of other requests (the route's package, say) are not for the spawn.
    if (_data.id != awaitedId_) return;
    // One result settles the request, good or bad, so listening stops before the outcome is
    // examined.
    unsubscribeDownloads();
    if (!_data.success || !_data.asset) {
        // The text set here is what ends the waiting contentLoaded early; nothing is returned to
        // the event's sender.
        loadError_ = "the package of content " + std::to_string(_data.id) + " could not be loaded";
        return;
    }
    const DownloadInstance* instance =
        _data.instance ? _data.instance->getComponent<DownloadInstance>() : nullptr;
    // The kind of content comes from the loaded instance's own record, or else from the catalogue
    // by id. If neither knows it, the type stays none, nothing is copied, and the spawn's wait
    // runs to its deadline.
    AssetBundleType type = AssetBundleType::none;
    if (instance && instance->abc) {
        type = instance->abc->assetType;
    } else if (AllAssetManager* catalogue = MainController::allAssetManager.get()) {
        if (AssetBundleClass* entry = catalogue->GetAssetFromID(_data.id)) type = entry->assetType;
    }
    const engine::Object& asset = *_data.asset;
    switch (type) {
        case AssetBundleType::engine:
            engine_power = copyPart(asset, "EnginePower", &object());
            engine_model = copyPart(asset, "EngineModel", &object());
            if (!engine_model) loadError_ = "the locomotive's package has no EngineModel";
            break;
        case AssetBundleType::coach:
            coach_model = copyPart(asset, "Coach", &object());
            if (!coach_model) loadError_ = "the coach set's package has no Coach";
            break;
        case AssetBundleType::payLoad:
            // A payload is copied whole, while locomotives and coach sets are taken apart by the
            // names of their children.
            permitAssets = engine::instantiate(asset, &object());
            break;
        default:
            break;
    }
}

// Requests the scenario's payload, with failures written to loadError_ and not returned. The
// caller goes straight on to contentLoaded, which reads that text and stops, so an unknown or
// absent payload does not cost the full waiting time.
void Game::PermitObject() {
    GameData* data = gameData.get();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    AssetBundleClass* entry = data && catalogue ? catalogue->GetAssetFromID(data->payloadId) : nullptr;
    if (!entry) {
        loadError_ = "payload " + std::to_string(data ? data->payloadId : 0) + " is not in the catalogue";
        return;
    }
    AssetBundleDownload* store = MainController::assetBundleDownload.get();
    if (!store || !store->checkIfLocal(*entry)) {
        loadError_ = entryName(*entry) + " is not on this device";
        return;
    }
    subscribeDownloads(entry->id);
    store->loadFromLocal(*entry, BundleType::Manual);
}

// Takes a single finished train. Unsubscribing first keeps a later event of the same builder from
// replacing the player's train; SpawnPlayer sees returned_point become set and carries on.
void Game::OnPointReturned(engine::Object* _engine) {
    if (TrainManager* builder = trainManager.get())
        builder->EnginePointReturnEvent.unsubscribe(pointSubscription_);
    pointSubscription_ = {};
    returned_point = _engine;
}

// The content reference is captured by address and read again at each check, so it must outlive
// the wait and must be the member the loader fills, not a copy. A non-empty loadError_ ends the
// wait before the deadline with that text as the reason.
engine::DeadlineAwaiter Game::contentLoaded(const engine::Ref<engine::Object>& content,
                                            std::string timeoutReason) {
    return engine::waitWithDeadline([&content] { return static_cast<bool>(content); }, kContentWaitSeconds,
                                    std::move(timeoutReason), [this] { return loadError_; });
}

// Resolves the scenario's ids to catalogue entries. A locomotive without an EngineClass record
// counts as not mixable, and then no coach entry is looked up; later steps take the missing coach
// as the sign of an integral set.
std::string Game::findPlayerEntries(PlayerEntries& entries) const {
    GameData* data = gameData.get();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    if (!data || !catalogue) return "there is no scenario or no content catalogue";
    entries.engine = catalogue->GetAssetFromID(data->engine_id);
    if (!entries.engine) return "locomotive " + std::to_string(data->engine_id) + " is not in the catalogue";
    const EngineClass* engineRecord = entries.engine->getComponent<EngineClass>();
    entries.mixable = engineRecord && engineRecord->formationType == FormationType::mixable;
    if (entries.mixable) {
        entries.coach = catalogue->GetAssetFromID(data->coach_id);
        if (!entries.coach) return "coach set " + std::to_string(data->coach_id) + " is not in the catalogue";
    }
    return "";
}

// Call it only after the locomotive's parts have been copied, since it reads the power object's
// EnginePowerCalculation. It uses gameData unchecked and relies on findPlayerEntries having
// succeeded first.
std::string Game::drivabilityProblem() const {
    // A locomotive whose content cannot be driven (no power object, no curve, no top speed) is
    // refused before anything is built.
    engine::Object* power = engine_power.get();
    const auto* model = power ? power->getComponent<EnginePowerCalculation>() : nullptr;
    const std::string problem = model ? model->contentProblem() : "it has no power object";
    if (problem.empty()) return "";
    return "locomotive " + std::to_string(gameData->engine_id) + " cannot be driven: " + problem;
}

// Loads in a fixed order, locomotive, coach set, payload, and stops at the first problem, so a
// locomotive that cannot be driven costs no coach load. Both parameters are references into
// SpawnPlayer's frame; they stay valid across the waits because SpawnPlayer awaits this routine.
engine::Routine Game::loadPlayerContent(const PlayerEntries& entries, std::string& problem) {
    if (problem = loadContent(*entries.engine); !problem.empty()) co_return;
    if (auto loaded = co_await contentLoaded(engine_model, "the locomotive did not load in time"); !loaded) {
        problem = loaded.reason;
        co_return;
    }
    if (problem = drivabilityProblem(); !problem.empty()) co_return;
    // An integral set ends here with no problem and coach_model still null, which startPlayerBuild
    // uses to choose the build.
    if (!entries.coach) co_return;
    if (problem = loadContent(*entries.coach); !problem.empty()) co_return;
    if (auto loaded = co_await contentLoaded(coach_model, "the coach set did not load in time"); !loaded) {
        problem = loaded.reason;
        co_return;
    }
    // The payload of a goods train.
    permitAssets = nullptr;
    const CoachClass* coachRecord = entries.coach->getComponent<CoachClass>();
    // Only a goods set with a payload id of at least 1 goes on: id 0 on a goods set, or any id on
    // another coach type, loads no payload and is no error.
    if (!coachRecord || coachRecord->coachType != CoachType::Goods || gameData->payloadId < 1) co_return;
    PermitObject();
    if (auto loaded = co_await contentLoaded(permitAssets, "the payload did not load in time"); !loaded)
        problem = loaded.reason;
}

// Looks up a passenger platform from the trip's first two stops, so a trip with fewer than two
// cannot start. currentStation changes only on success.
std::string Game::findStartPlatform(PlayerEntries& entries) {
    GameData* data = gameData.get();
    TrackManager* registry = TrackChangeTechController::trackManager.get();
    TrackItem* startPlatform = nullptr;
    if (registry && data->stationid.size() >= 2)
        startPlatform = registry->getStation(data->stationid[0], data->stationid[1], PlatformType::passenger);
    if (!startPlatform) {
        engine::log::debug(object().name + " no route to station");
        if (data->stationid.size() < 2) return "the trip has fewer than two stops";
        return "no free platform to start the trip from";
    }
    currentStation = startPlatform;
    entries.startPlatform = startPlatform;
    return "";
}

std::string Game::startPlayerBuild(PlayerEntries& entries, engine::Object* root) {
    GameData* data = gameData.get();
    TrackItem* startPlatform = entries.startPlatform;
    // An integral set runs with all of its vehicles; a set of fewer than six is never asked for
    // more than it has.
    if (!entries.mixable) data->number_of_cars = engine_model->childCount();
    // An integral model with four children gives 4 here, whatever the scenario asked for, and that
    // number is also stored back in the scenario. A mixable locomotive keeps the scenario's own
    // number.
    const int count = data->number_of_cars;
    entries.count = count;
    compartment_count = count;
    total_target_stations = static_cast<int>(data->stationid.size());
    // Index 0 is the station the train starts from, so the first one to head for is index 1.
    next_station_index = 1;
    // Cleared before the build starts, because SpawnPlayer waits for this reference to be set and
    // an old train would end that wait at once.
    returned_point = nullptr;
    TrainManager* builder = trainManager.get();
    if (!builder) return "the driving scene has no train builder";
    // The subscription precedes both build calls, so the finished train is caught however soon the
    // builder returns it.
    pointSubscription_ =
        builder->EnginePointReturnEvent.subscribe(this, [this](engine::Object* p) { OnPointReturned(p); });
    // An integral set is built on its own, a mixable locomotive with its coach set.
    if (!coach_model) {
        startRoutine(builder->varnelTrainGeneratingOnpoint(startPlatform, count, root, engine_model.get(),
                                                           engine_power.get(), permitAssets.get()),
                     "TrainManager.varnelTrainGeneratingOnpoint");
    } else {
        startRoutine(builder->varnelTrainGeneratingOnepoint(
                         startPlatform, count, root, engine_model.get(), coach_model.get(),
                         engine_power.get(), permitAssets.get(), data->is_DoubleEngine, data->is_OnlyEngine),
                     "TrainManager.varnelTrainGeneratingOnepoint");
    }
    return "";
}

// Turns the returned point into the player's train. It relies on returned_point being set, which
// SpawnPlayer's wait has ensured, and moves the reference to player so that returned_point is free
// again.
void Game::adoptPlayerTrain(const PlayerEntries& entries, engine::Object* root) {
    GameData* data = gameData.get();
    engine::Object* point = returned_point.get();
    player = point;
    returned_point = nullptr;
    auto* train = point->getComponent<TrainController>();
    if (train) train->isPlayer = true;
    if (root) root->name = "trainPlayer";
    point->name = "player";
    playerTrainManager = point->addComponent<PlayerTrainManager>();
    if (train) train->platformType = PlatformType::passenger;
    if (root) {
        // The point goes under the train's root first and the root then under the game scene, so
        // the whole train hangs from one object there.
        point->setParent(root);
        root->setParent(GameScene.get());
    }
    // With stops A and B the index is 1 and the size 2, so the target becomes B. The bound keeps a
    // shorter list from being read past its end.
    if (train && next_station_index < static_cast<int>(data->stationid.size()))
        train->target_station = data->stationid[static_cast<std::size_t>(next_station_index)];
    // The AITrainManager that the point may carry is removed, which leaves the PlayerTrainManager
    // added above as the train's manager.
    if (auto* driver = point->getComponent<AITrainManager>()) driver->destroy();
    engine::log::debug("player's train built at " + entries.startPlatform->object().name + " with " +
                       std::to_string(entries.count) + (entries.mixable ? " coaches" : " vehicles"));
}

// The traffic and the controllers are started as separate routines and not awaited. This one ends
// two frames after the controllers' start, whether or not either has finished.
engine::Routine Game::startTrafficAndControllers() {
    co_await engine::nextFrame();
    startRoutine(SpawnEnemy(), "Game.SpawnEnemy");
    co_await engine::nextFrame();
    // A first re-planning pass over every train, then the controllers' start.
    refreshAllTrains(nullptr);
    if (InputController* controllers = inputController.get())
        startRoutine(controllers->initialize(), "InputController.initialize");
    co_await engine::frames(2);
}

// Planning finishes at an unknown later frame, so the player, its controller and its planner are
// looked up afresh on each frame until a path is selected. The last item of that path becomes
// target_station.
engine::Routine Game::awaitFirstPath() {
    for (;;) {
        engine::Object* p = player.get();
        TrainController* t = p ? p->getComponent<TrainController>() : nullptr;
        auto* planner = t ? dynamic_cast<TrainPathFinder*>(t->pathFinder.get()) : nullptr;
        if (planner && planner->selected_path) {
            target_station = planner->selected_path->lastItem();
            break;
        }
        co_await engine::nextFrame();
    }
    if (TrackItem* end = target_station.get())
        engine::log::debug("player's first path ends at " + end->object().name);
}

// Each stage runs only while the problem text is empty, so the first failure skips all later ones
// and reaches the single failDrive below with its own reason.
engine::Routine Game::SpawnPlayer() {
    engine::World& w = world();
    // Cleared so that the waits cannot be satisfied by a model of an earlier spawn, and so that an
    // integral set leaves coach_model null for startPlayerBuild.
    engine_model = nullptr;
    coach_model = nullptr;
    engine_power = nullptr;
    PlayerEntries entries;
    std::string problem = findPlayerEntries(entries);
    if (problem.empty()) co_await loadPlayerContent(entries, problem);
    if (problem.empty()) problem = findStartPlatform(entries);
    engine::Ref<engine::Object> root;
    if (problem.empty()) {
        // The root is created only once the content and a start platform are there, so a failure
        // before this point leaves no empty train object in the world.
        root = w.createObject("train");
        problem = startPlayerBuild(entries, root.get());
    }
    if (problem.empty()) {
        auto built =
            co_await engine::waitWithDeadline([this] { return static_cast<bool>(returned_point); },
                                              kBuildWaitSeconds, "the player's train could not be built");
        // The outcome's reason is empty when the train arrived in time, so it can serve directly
        // as the problem text.
        problem = built.reason;
    }
    if (!problem.empty()) {
        failDrive(w, problem);
        co_return;
    }
    adoptPlayerTrain(entries, root.get());
    co_await engine::nextFrame();
    co_await startTrafficAndControllers();
    co_await awaitFirstPath();
}

// Draws a random id below length that this kind has not used yet, and records it. The result is
// also kept in uniqueID, with -1 in both places when the arguments are out of range or no id is
// left.
int Game::getUniqueID(int type, int length) {
    if (type < 0 || type >= static_cast<int>(usedIDs.size()) || length <= 0) {
        engine::log::error("getUniqueID: no ids of kind " + std::to_string(type) + " with length " +
                           std::to_string(length));
        uniqueID = -1;
        return -1;
    }
    std::vector<int>& used = usedIDs[static_cast<std::size_t>(type)];
    // Only ids below length count, since earlier calls may have used a larger one. With ids 0, 2
    // and 7 taken and length 3 the count is 2, so 1 is still free; with length 1 the count is 1
    // and the call fails.
    const auto taken = std::count_if(used.begin(), used.end(), [length](int id) { return id < length; });
    if (taken >= length) {
        engine::log::error("getUniqueID: every id below " + std::to_string(length) + " of kind " +
                           std::to_string(type) + " is taken");
        uniqueID = -1;
        return -1;
    }
    int id = 0;
    // The count above guarantees at least one free id, without which this loop could not end.
    // Redrawing on a taken id also keeps the list free of duplicates, which that count depends on.
    do {
        id = engine::Random::range(0, length);
    } while (std::find(used.begin(), used.end(), id) != used.end());
    used.push_back(id);
    uniqueID = id;
    return id;
}
