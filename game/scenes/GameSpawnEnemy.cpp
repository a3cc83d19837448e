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

bool railTrafficOn() {
    const OptionsData* options = MainController::optionData.get();
    const auto row = static_cast<std::size_t>(GamePlayEnumData::Rail_Traffic);
    return options && row < options->gamePlayData.size() && options->gamePlayData[row].gamePlayToggle;
}

// Takes a refused train off the track: the locomotive point's item and each coach point's item
// leave the list of the track each one is on, the train leaves the registry, and its objects go.
void undoTrain(TrackManager* registry, TrainController* train, engine::Object* parent) {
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

engine::Routine Game::SpawnEnemy() {
    engine::World& w = world();
    engine::Ref<Game> self(this);
    // Usable rolling stock.
    std::vector<AssetBundleClass*> totalengineclassList;
    std::vector<AssetBundleClass*> goodsEngineList;
    std::vector<AssetBundleClass*> engineclassList;
    std::vector<AssetBundleClass*> coachList;
    if (AllAssetManager* catalogue = MainController::allAssetManager.get()) {
        totalengineclassList = usableEntries(*catalogue, AssetBundleType::engine);
        coachList = usableEntries(*catalogue, AssetBundleType::coach);
    }
    auto formationOf = [](const AssetBundleClass* e) {
        const auto* record = e->getComponent<EngineClass>();
        return record ? record->formationType : FormationType::integral;
    };
    if (coachList.empty())
        std::erase_if(totalengineclassList,
                      [&](const AssetBundleClass* e) { return formationOf(e) == FormationType::mixable; });
    PermitController* permits = MainController::permitController.get();
    for (AssetBundleClass* e : totalengineclassList) {
        const Permit* permit = permits ? permits->GetPermit(e->PermitId) : nullptr;
        if (!permit || permit->state != PermitState::purchased) continue;
        const auto* record = e->getComponent<EngineClass>();
        (record && record->jobType == JobType::Goods ? goodsEngineList : engineclassList).push_back(e);
    }

    co_await engine::frames(5);
    if (!self) co_return;

    // The spawn stations in order.
    const std::vector<engine::Ref<CityClass>> stations = AI_Stations;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const CityClass* city = stations[i].get();
        if (!city) continue;
        const int cityId = city->stationid;
        const int max_AI_per_station = railTrafficOn() ? 1 : 2;
        int current_AI_per_station = 0;
        for (int k = 0; k < max_AI_per_station; ++k) {
            bool placed = false;
            // One attempt; the loop body runs once, `break` ends the attempt.
            do {
                engine_model = nullptr;
                engine_power = nullptr;
                if (engineclassList.empty()) {
                    engine::log::debug("Not spawned: no usable locomotive");
                    break;
                }
                engine::Ref<engine::Object> train(w.createObject("train"));
                AssetBundleClass* engineEntry = engineclassList[static_cast<std::size_t>(
                    engine::Random::range(0, static_cast<int>(engineclassList.size())))];
                const int ran_index_engine = engineEntry->id;
                const bool mixable = formationOf(engineEntry) == FormationType::mixable;
                AssetBundleClass* coachEntry = nullptr;
                if (mixable)
                    coachEntry = coachList[static_cast<std::size_t>(
                        engine::Random::range(0, static_cast<int>(coachList.size())))];

                engine::Ref<engine::Object> tempAI(w.createObject("trainAI"));
                auto* assistant = tempAI->addComponent<AITrainAssistant>();
                auto* driver = tempAI->addComponent<AITrainManager>();

                // Names.
                if (alltrainName.empty()) alltrainName.assign(trainName.begin(), trainName.end());
                uniqueID = engine::Random::range(0, static_cast<int>(alltrainName.size()));
                driver->trainId = ran_index_engine;
                if (const auto* record = engineEntry->getComponent<EngineClass>())
                    driver->trainRealName = record->nameValue;
                driver->trainName = alltrainName[static_cast<std::size_t>(uniqueID)];
                alltrainName.erase(alltrainName.begin() + uniqueID);
                if (alltrainName.empty()) alltrainName.assign(trainName.begin(), trainName.end());
                train->name = driver->trainName + std::to_string(row);
                tempAI->name = "trainAI " + std::to_string(uniqueID) + train->name;
                row += 1;

                driver->state = AIState::station_stop;
                assistant->currentStation = cityId;
                assistant->comingFromId = cityId;
                co_await engine::nextFrame();
                if (!self) co_return;
                if (!tempAI || !train) break;
                assistant = tempAI->getComponent<AITrainAssistant>();

                assistant->spawnStation = cityId;
                assistant->firstTime = true;
                assistant->AssignTypeAndStops(false);
                TrackManager* registry = TrackChangeTechController::trackManager.get();
                if (assistant->stopInfos.empty()) {
                    engine::log::debug("Not spawned: no stop planned from station " + std::to_string(cityId));
                    tempAI->destroy();
                    train->destroy();
                    break;
                }
                const int firstStop = assistant->stopInfos.front().stopId;
                TrackItem* tempstation =
                    registry ? registry->getStation(cityId, firstStop, PlatformType::passenger) : nullptr;
                if (!tempstation) {
                    engine::log::debug("Not spawned due to getstation=null");
                    tempAI->destroy();
                    train->destroy();
                    break;
                }
                engine::Ref<TrackItem> platformRef(tempstation);

                // Templates: each attempt waits for its own copies.
                coach_model = nullptr;
                loadError_.clear();
                if (std::string problem = loadContent(*engineEntry); !problem.empty()) {
                    engine::log::error("Not spawned: " + problem);
                    tempAI->destroy();
                    train->destroy();
                    break;
                }
                while (!engine_model && loadError_.empty()) {
                    co_await engine::nextFrame();
                    if (!self) co_return;
                }
                if (coachEntry && engine_model) {
                    if (std::string problem = loadContent(*coachEntry); !problem.empty())
                        loadError_ = problem;
                    while (!coach_model && loadError_.empty()) {
                        co_await engine::nextFrame();
                        if (!self) co_return;
                    }
                }
                if (!loadError_.empty() || !platformRef || !tempAI || !train) {
                    engine::log::error("Not spawned: " +
                                       (loadError_.empty() ? std::string("lost") : loadError_));
                    if (tempAI) tempAI->destroy();
                    if (train) train->destroy();
                    break;
                }

                // Cars.
                const int childCount = static_cast<int>(engine_model->childCount());
                const int no_of_compartments =
                    mixable || childCount < 6 ? engine::Random::range(6, 10) : childCount;

                TrainManager* builder = trainManager.get();
                if (!builder) {
                    engine::log::error("Not spawned: the driving scene has no train builder");
                    tempAI->destroy();
                    train->destroy();
                    break;
                }
                returned_point = nullptr;
                builder->EnginePointReturnEvent.unsubscribe(pointSubscription_);
                pointSubscription_ = builder->EnginePointReturnEvent.subscribe(
                    this, [this](engine::Object* p) { OnPointReturned(p); });
                engine::Ref<engine::Object> oldTempAI = tempAI;
                if (!coachEntry) {
                    startRoutine(builder->varnelTrainGeneratingOnpoint(
                                     platformRef.get(), no_of_compartments, train.get(), engine_model.get(),
                                     engine_power.get(), permitAssets.get()),
                                 "TrainManager.varnelTrainGeneratingOnpoint");
                } else {
                    startRoutine(builder->varnelTrainGeneratingOnepoint(
                                     platformRef.get(), no_of_compartments, train.get(), engine_model.get(),
                                     coach_model.get(), engine_power.get(), permitAssets.get(), false, false),
                                 "TrainManager.varnelTrainGeneratingOnepoint");
                }
                for (int waited = 0; !returned_point; ++waited) {
                    co_await engine::nextFrame();
                    if (!self) co_return;
                    if (waited > 600) break;  // a build that never answers places nothing
                }
                if (!returned_point) {
                    engine::log::error("Not spawned: the train was not built");
                    if (oldTempAI) oldTempAI->destroy();
                    if (train) train->destroy();
                    break;
                }
                engine::Ref<engine::Object> point = returned_point;
                returned_point = nullptr;
                co_await engine::nextFrame();
                if (!self) co_return;
                if (!point || !oldTempAI || !train) break;

                point->name = oldTempAI->name;
                point->setParent(train.get());
                train->setParent(GameScene.get());
                AITrains.push_back(point);
                co_await engine::nextFrame();
                if (!self) co_return;
                if (!point || !oldTempAI) break;

                // The copies are the locomotive point's only driver and planner.
                if (auto* stale = point->getComponent<AITrainManager>()) stale->destroy();
                auto* newDriver =
                    CommonFunctions::CopyComponent(*oldTempAI->getComponent<AITrainManager>(), *point);
                auto* newAssistant =
                    CommonFunctions::CopyComponent(*oldTempAI->getComponent<AITrainAssistant>(), *point);
                oldTempAI->destroy();

                auto* controller = point->getComponent<TrainController>();
                registry = TrackChangeTechController::trackManager.get();
                if (!controller || !registry) break;
                controller->target_station = cityId;
                const int stop = newAssistant->stopInfos.front().stopId;
                if (registry->checkDeadLock(controller, stop)) {
                    controller->target_station = stop;
                    if (Routeinfo* routes = AITrainAssistant::routeMap())
                        controller->mapDirection = routes->getMapDirection(cityId, stop);
                    newAssistant->stationState = StationState::target_assigned;
                    controller->platformType = PlatformType::passenger;
                    newAssistant->Init();
                    startRoutine(newDriver->Init(), "AITrainManager.Init");
                    ++current_AI_per_station;
                    placed = true;
                    engine::log::debug("computer train " + point->name + " placed at " + platformRef->name());
                } else {
                    engine::log::debug("computer train " + point->name + " refused: station " +
                                       std::to_string(stop) + " has no platform free for it");
                    undoTrain(registry, controller, train.get());
                    std::erase_if(AITrains, [&](const engine::Ref<engine::Object>& r) {
                        return r.get() == point.get();
                    });
                }
            } while (false);
            if (!(placed && current_AI_per_station == max_AI_per_station)) {
                co_await engine::frames(2);
                if (!self) co_return;
            }
        }
    }

    co_await engine::frames(2);
    if (!self) co_return;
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
