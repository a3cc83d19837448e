// The computer-driven trains of a drive: for every spawn station of the route one or two attempts
// (one with the rail-traffic setting on), each building a train of an owned locomotive at a free
// platform, moving the driver and the stop planner onto it and keeping it only when the station
// would not be deadlocked.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentPackage.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/content/AssetBundleDownload.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/CommonFunctions.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"
#include "game/core/Routeinfo.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/track/TrackType.h"
#include "game/trains/AITrainAssistant.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainManager.h"

namespace {

// Catalogue entries under one info root whose content can be used now.
std::vector<AssetBundleClass*> usableEntries(AllAssetManager& catalogue, AssetBundleType kind) {
    std::vector<AssetBundleClass*> out;
    const auto i = static_cast<std::size_t>(kind);
    // The catalogue keeps one root per kind, indexed by the enum value; a kind beyond the list or
    // an empty slot gives an empty result, which callers read as nothing to use.
    engine::Object* root = i < catalogue.Infos.size() ? catalogue.Infos[i].get() : nullptr;
    if (!root) return out;
    for (int k = 0; k < root->childCount(); ++k) {
        engine::Object* child = root->childAt(k);
        auto* own = child ? child->getComponent<AssetBundleClass>() : nullptr;
        AssetBundleClass* entry = own ? catalogue.GetAssetFromID(own->id) : nullptr;
        if (entry && entry->isUsableNow()) out.push_back(entry);
    }
    return out;
}

// An entry without an EngineClass record counts as integral, so it is never paired with a coach
// entry; e must not be null.
FormationType formationOf(const AssetBundleClass* e) {
    const auto* record = e->getComponent<EngineClass>();
    return record ? record->formationType : FormationType::integral;
}

bool railTrafficOn() {
    const OptionsData* options = MainController::optionData.get();
    const auto row = static_cast<std::size_t>(GamePlayEnumData::Rail_Traffic);
    return options && row < options->gamePlayData.size() && options->gamePlayData[row].gamePlayToggle;
}

// Takes a refused train off the track: the locomotive point's item and each coach point's item
// leave the list of the track each one is on, the train leaves the registry, and its objects go.
void undoTrain(TrackManager* registry, TrainController* train, engine::Object* parent) {
    // The chain is walked from the locomotive's item through nextPoint, which needs the objects
    // alive, so they are destroyed only after the loop and the registry clean-up. An item without
    // a TrainPoint ends the walk.
    for (TrackItem* item = train->ownItem(); item;) {
        if (TrackType* track = TrackType::of(item->connected_track.get())) track->removeItem(item);
        TrainPoint* point = TrainPoint::of(item);
        item = point ? point->nextPoint() : nullptr;
    }
    if (registry) {
        auto& list = registry->train_list;
        list.erase(
            std::remove_if(list.begin(), list.end(), [train](const auto& r) { return r.get() == train; }),
            list.end());
    }
    train->object().destroy();
    if (parent) parent->destroy();
}

}  // namespace

// Usable coaches go in unfiltered, while a locomotive also needs a purchased permit. With no
// catalogue or no permit controller the engine lists stay empty, and beginEnemyAttempt then turns
// down each attempt.
Game::EnemyStock Game::findEnemyStock() {
    EnemyStock stock;
    std::vector<AssetBundleClass*> engines;
    if (AllAssetManager* catalogue = MainController::allAssetManager.get()) {
        engines = usableEntries(*catalogue, AssetBundleType::engine);
        stock.coaches = usableEntries(*catalogue, AssetBundleType::coach);
    }
    // A mixable locomotive needs a coach from this list, so without coaches it must go;
    // beginEnemyAttempt relies on that when it draws an index from stock.coaches with no test of
    // its own.
    if (stock.coaches.empty())
        std::erase_if(engines,
                      [](const AssetBundleClass* e) { return formationOf(e) == FormationType::mixable; });
    PermitController* permits = MainController::permitController.get();
    for (AssetBundleClass* e : engines) {
        const Permit* permit = permits ? permits->GetPermit(e->PermitId) : nullptr;
        if (!permit || permit->state != PermitState::purchased) continue;
        // Goods locomotives go to their own list. The draw in beginEnemyAttempt uses
        // stock.engines, which keeps them off the passenger platforms chosen later.
        const auto* record = e->getComponent<EngineClass>();
        (record && record->jobType == JobType::Goods ? stock.goodsEngines : stock.engines).push_back(e);
    }
    return stock;
}

// Clears an attempt that failed before the builder's point was taken over; once the train stands
// on a track, undoTrain has to take its items off first.
void Game::dropEnemyAttempt(EnemyAttempt& a) {
    if (a.tempAI) a.tempAI->destroy();
    if (a.train) a.train->destroy();
}

bool Game::beginEnemyAttempt(const EnemyStock& stock, EnemyAttempt& a) {
    // Null is what loadEnemyContent waits on, so a model left from the previous attempt would end
    // its wait at once with the wrong locomotive.
    engine_model = nullptr;
    engine_power = nullptr;
    if (stock.engines.empty()) {
        engine::log::debug("Not spawned: no usable locomotive");
        return false;
    }
    engine::World& w = world();
    a.train = w.createObject("train");
    a.engineEntry = stock.engines[static_cast<std::size_t>(
        engine::Random::range(0, static_cast<int>(stock.engines.size())))];
    a.mixable = formationOf(a.engineEntry) == FormationType::mixable;
    if (a.mixable)
        a.coachEntry = stock.coaches[static_cast<std::size_t>(
            engine::Random::range(0, static_cast<int>(stock.coaches.size())))];
    a.tempAI = w.createObject("trainAI");
    auto* assistant = a.tempAI->addComponent<AITrainAssistant>();
    auto* driver = a.tempAI->addComponent<AITrainManager>();
    nameEnemyTrain(a, *driver);
    driver->state = AIState::station_stop;
    assistant->currentStation = a.cityId;
    assistant->comingFromId = a.cityId;
    return true;
}

// Names are drawn without replacement from alltrainName, which is refilled from trainName when it
// runs out, so trainName must hold at least one name. The counter row then sets apart trains that
// share a name.
void Game::nameEnemyTrain(EnemyAttempt& a, AITrainManager& driver) {
    if (alltrainName.empty()) alltrainName.assign(trainName.begin(), trainName.end());
    uniqueID = engine::Random::range(0, static_cast<int>(alltrainName.size()));
    driver.trainId = a.engineEntry->id;
    if (const auto* record = a.engineEntry->getComponent<EngineClass>())
        driver.trainRealName = record->nameValue;
    driver.trainName = alltrainName[static_cast<std::size_t>(uniqueID)];
    alltrainName.erase(alltrainName.begin() + uniqueID);
    if (alltrainName.empty()) alltrainName.assign(trainName.begin(), trainName.end());
    // With uniqueID 4, the drawn name Express and row 7, the train becomes Express7, its AI object
    // trainAI 4Express7, and row moves on to 8.
    a.train->name = driver.trainName + std::to_string(row);
    a.tempAI->name = "trainAI " + std::to_string(uniqueID) + a.train->name;
    row += 1;
}

// Plans the stops first, because the platform is asked for by spawn station and first stop
// together. Either failure destroys both objects of the attempt, and a true result guarantees a
// non-empty stopInfos, which keepEnemyTrain reads with front().
bool Game::planEnemyStart(EnemyAttempt& a) {
    auto* assistant = a.tempAI->getComponent<AITrainAssistant>();
    assistant->spawnStation = a.cityId;
    assistant->firstTime = true;
    assistant->AssignTypeAndStops(false);
    TrackManager* registry = TrackChangeTechController::trackManager.get();
    if (assistant->stopInfos.empty()) {
        engine::log::debug("Not spawned: no stop planned from station " + std::to_string(a.cityId));
        dropEnemyAttempt(a);
        return false;
    }
    const int firstStop = assistant->stopInfos.front().stopId;
    TrackItem* platform =
        registry ? registry->getStation(a.cityId, firstStop, PlatformType::passenger) : nullptr;
    if (!platform) {
        engine::log::debug("Not spawned due to getstation=null");
        dropEnemyAttempt(a);
        return false;
    }
    a.platform = platform;
    return true;
}

// Loads the locomotive and, if one was drawn, the coach. A failure shows either as the text
// loadContent returns or later in loadError_, so the waits watch both the model and the error.
// loaded turns true only on the last line, so each early exit counts as a failure.
engine::Routine Game::loadEnemyContent(EnemyAttempt& a, bool& loaded) {
    // The Game can be destroyed during a wait; the reference then tests empty, and the routine
    // must leave before it touches a member.
    engine::Ref<Game> self(this);
    // Each attempt waits for its own copies.
    coach_model = nullptr;
    loadError_.clear();
    if (std::string problem = loadContent(*a.engineEntry); !problem.empty()) {
        engine::log::error("Not spawned: " + problem);
        dropEnemyAttempt(a);
        co_return;
    }
    while (!engine_model && loadError_.empty()) {
        co_await engine::nextFrame();
        if (!self) co_return;
    }
    if (a.coachEntry && engine_model) {
        if (std::string problem = loadContent(*a.coachEntry); !problem.empty()) loadError_ = problem;
        while (!coach_model && loadError_.empty()) {
            co_await engine::nextFrame();
            if (!self) co_return;
        }
    }
    if (!loadError_.empty() || !a.platform || !a.tempAI || !a.train) {
        engine::log::error("Not spawned: " + (loadError_.empty() ? std::string("lost") : loadError_));
        dropEnemyAttempt(a);
        co_return;
    }
    loaded = true;
}

bool Game::startEnemyBuild(EnemyAttempt& a) {
    const int childCount = static_cast<int>(engine_model->childCount());
    // An integral locomotive with 8 children gives 8 compartments. A mixable one, or one with
    // fewer than 6 children, gets a random length of 6 to 9, as the bound 10 is exclusive.
    const int no_of_compartments = a.mixable || childCount < 6 ? engine::Random::range(6, 10) : childCount;
    TrainManager* builder = trainManager.get();
    if (!builder) {
        engine::log::error("Not spawned: the driving scene has no train builder");
        dropEnemyAttempt(a);
        return false;
    }
    // A point left from an earlier build would be mistaken for this one's answer, and a second
    // subscription would report each point twice, so both are cleared before the build starts.
    returned_point = nullptr;
    builder->EnginePointReturnEvent.unsubscribe(pointSubscription_);
    pointSubscription_ =
        builder->EnginePointReturnEvent.subscribe(this, [this](engine::Object* p) { OnPointReturned(p); });
    if (!a.coachEntry) {
        startRoutine(
            builder->varnelTrainGeneratingOnpoint(a.platform.get(), no_of_compartments, a.train.get(),
                                                  engine_model.get(), engine_power.get(), permitAssets.get()),
            "TrainManager.varnelTrainGeneratingOnpoint");
    } else {
        startRoutine(builder->varnelTrainGeneratingOnepoint(
                         a.platform.get(), no_of_compartments, a.train.get(), engine_model.get(),
                         coach_model.get(), engine_power.get(), permitAssets.get(), false, false),
                     "TrainManager.varnelTrainGeneratingOnepoint");
    }
    return true;
}

engine::Routine Game::awaitEnemyPoint(EnemyAttempt& a, bool& built) {
    engine::Ref<Game> self(this);
    // The point arrives through OnPointReturned while this routine polls once a frame. The limit
    // falls on the 602nd frame, when waited is 601; a point that arrives in that same frame is
    // still accepted by the test after the loop.
    for (int waited = 0; !returned_point; ++waited) {
        co_await engine::nextFrame();
        if (!self) co_return;
        if (waited > 600) break;  // a build that never answers places nothing
    }
    if (!returned_point) {
        engine::log::error("Not spawned: the train was not built");
        dropEnemyAttempt(a);
        co_return;
    }
    a.point = returned_point;
    returned_point = nullptr;
    co_await engine::nextFrame();
    if (!self) co_return;
    if (!a.point || !a.tempAI || !a.train) co_return;

    a.point->name = a.tempAI->name;
    a.point->setParent(a.train.get());
    a.train->setParent(GameScene.get());
    AITrains.push_back(a.point);
    co_await engine::nextFrame();
    if (!self) co_return;
    built = a.point && a.tempAI;
}

// Needs a built point and a live tempAI, which built guarantees. Returns true only for a train
// that passes the deadlock check and has its driver started.
bool Game::keepEnemyTrain(EnemyAttempt& a) {
    engine::Object* point = a.point.get();
    // The copies are the locomotive point's only driver and planner.
    if (auto* stale = point->getComponent<AITrainManager>()) stale->destroy();
    auto* newDriver = CommonFunctions::CopyComponent(*a.tempAI->getComponent<AITrainManager>(), *point);
    auto* newAssistant = CommonFunctions::CopyComponent(*a.tempAI->getComponent<AITrainAssistant>(), *point);
    a.tempAI->destroy();

    auto* controller = point->getComponent<TrainController>();
    TrackManager* registry = TrackChangeTechController::trackManager.get();
    if (!controller || !registry) return false;
    // During the check the target is still the spawn station; only an accepted train gets its
    // first stop as the target.
    controller->target_station = a.cityId;
    const int stop = newAssistant->stopInfos.front().stopId;
    if (!registry->checkDeadLock(controller, stop)) {
        engine::log::debug("computer train " + point->name + " refused: station " + std::to_string(stop) +
                           " has no platform free for it");
        undoTrain(registry, controller, a.train.get());
        std::erase_if(AITrains,
                      [&](const engine::Ref<engine::Object>& r) { return r.get() == a.point.get(); });
        return false;
    }
    controller->target_station = stop;
    if (Routeinfo* routes = AITrainAssistant::routeMap())
        controller->mapDirection = routes->getMapDirection(a.cityId, stop);
    newAssistant->stationState = StationState::target_assigned;
    controller->platformType = PlatformType::passenger;
    newAssistant->Init();
    startRoutine(newDriver->Init(), "AITrainManager.Init");
    engine::log::debug("computer train " + point->name + " placed at " + a.platform->name());
    return true;
}

// Runs the steps of one attempt in order, each depending on the one before. The EnemyAttempt lives
// in this routine's frame and the sub-routines hold it by reference, which works because each of
// them is awaited here. placed is written only by the last step, so an early exit leaves the
// caller's false.
engine::Routine Game::spawnEnemyAttempt(const EnemyStock& stock, int cityId, bool& placed) {
    engine::Ref<Game> self(this);
    EnemyAttempt a;
    a.cityId = cityId;
    if (!beginEnemyAttempt(stock, a)) co_return;
    co_await engine::nextFrame();
    if (!self || !a.tempAI || !a.train) co_return;
    if (!planEnemyStart(a)) co_return;
    bool loaded = false;
    co_await loadEnemyContent(a, loaded);
    if (!self || !loaded || !startEnemyBuild(a)) co_return;
    bool built = false;
    co_await awaitEnemyPoint(a, built);
    if (!self || !built) co_return;
    placed = keepEnemyTrain(a);
}

engine::Routine Game::SpawnEnemy() {
    engine::Ref<Game> self(this);
    const EnemyStock stock = findEnemyStock();
    co_await engine::frames(5);
    if (!self) co_return;

    // The spawn stations in order, one or two attempts each.
    const std::vector<engine::Ref<CityClass>> stations = AI_Stations;
    for (const engine::Ref<CityClass>& station : stations) {
        const CityClass* city = station.get();
        if (!city) continue;
        const int cityId = city->stationid;
        const int max_AI_per_station = railTrafficOn() ? 1 : 2;
        int current_AI_per_station = 0;
        for (int k = 0; k < max_AI_per_station; ++k) {
            bool placed = false;
            co_await spawnEnemyAttempt(stock, cityId, placed);
            if (!self) co_return;
            if (placed) ++current_AI_per_station;
            // With two attempts allowed and both placed, the second one skips the pause; a refused
            // attempt or the first of two waits two frames. A failed attempt is not made up for by
            // an extra one.
            if (!(placed && current_AI_per_station == max_AI_per_station)) {
                co_await engine::frames(2);
                if (!self) co_return;
            }
        }
    }

    co_await engine::frames(2);
    if (!self) co_return;
    // Reached whatever the number of trains placed, even none, so code waiting for isInitialised
    // is not held up by failed attempts.
    isInitialised = true;
    engine::log::debug("every train of the drive is placed");
    if (TrackManager* registry = TrackChangeTechController::trackManager.get())
        registry->refreshAllTrains(nullptr);
    co_await engine::nextFrame();
    if (AssetBundleDownload* store = MainController::assetBundleDownload.get()) {
        for (auto& package : store->assetsCache)
            if (package) package->unload(false);
        store->assetsCache.clear();
    }
}
