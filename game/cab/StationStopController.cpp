#include "game/cab/StationStopController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/cab/PantographState.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/SupervisorReports.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PlayerDetails.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(StationStopController)

StopState StationStopController::_currentCityStops = StopState::none;
int StationStopController::stationStoppedCount = 0;

void StationStopController::reset() {
    _currentCityStops = StopState::none;
    stationStoppedCount = 0;
}

namespace {
// The door task of the stop is handled; a train without doors always has it.
bool doorTaskHandled() {
    return true;
}

bool passengerLocomotive() {
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const EngineClass* engine =
        data && catalogue ? catalogue->GetRecordFromID<EngineClass>(data->engine_id) : nullptr;
    return engine && engine->jobType == JobType::Passenger;
}
}  // namespace

void StationStopController::update() {
    // 1.
    const float v = PlayerTrainManager::speed;
    if (playerSpeedDelegate.hasSubscribers() && (v > 10.0f ? isInvokeSpeed <= 0.0f : isInvokeSpeed > 0.0f)) {
        isInvokeSpeed = v;
        playerSpeedDelegate.raise();
    }
    // 2. The route loader's scenery streaming takes no stop range yet; the key only logs.
    if (world().developer() && engine::Input::instance().getKeyDown(engine::Key::R))
        engine::log::debug("developer: stream the scenery of stop " +
                           std::to_string(Game::next_station_index + 1));
}

engine::Routine StationStopController::StationChangeActivities(bool StartingStation) {
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    // 3.
    if (StartingStation) {
        state = TrainStoppage::FirstStation;
    } else if (Game::next_station_index >= Game::total_target_stations - 1) {
        state = TrainStoppage::LastStation;
    } else {
        state = TrainStoppage::MidStation;
    }
    // 4. Step 0.
    if (!StartingStation) stationStoppedCount += 1;
    if (PlayerDetails* details = MainController::playerDetails.get()) details->isDistanceAssigned = true;
    if (supervisor) {
        supervisor->playerPathStatus = PlayerPathStatus::no_path;
        supervisor->StationChangeActivitiesCheck = false;
    }
    StationStopEvent.raise(true);
    if (!StartingStation) {
        engine::log::debug("stopped at the platform, " + std::to_string(stoppingDistance) +
                           " from its stop point");
        co_return;
    }
    const StopState carried = _currentCityStops;
    _currentCityStops = StopState::none;
    co_await engine::nextFrame();

    // 5.1 Step 1.
    if (carried == StopState::change) {
        PantographState::pantographStarting = false;
    } else {
        PlayerTrainManager::speedData = 0;
        stationStoppedCount = 0;
        if (const GameData* data = Game::gameData.get()) currentTime = data->timer;
    }
    if (doorTaskHandled()) {
        co_await engine::seconds(3.0f);
    } else {
        // 5.2 Steps 2 and 3.
        while (!doorTaskHandled()) co_await engine::nextFrame();
    }
    co_await engine::seconds(1.0f);
    // 5.3 Step 4: a goods locomotive or a continued drive raises no pantograph; no vehicle carries
    // one to raise yet either, so both ways wait 1 s.
    if (!passengerLocomotive() || carried == StopState::change)
        engine::log::debug("no pantograph raise at the start platform");
    co_await engine::seconds(1.0f);
    // 5.5 Step 6, then Restore (the cameras come with their own issue) and Release.
    co_await Release();
}

engine::Routine StationStopController::Release() {
    // Release (step 10).
    for (;;) {
        PlayerTrainManager* supervisor = Game::playerTrainManager.get();
        if (!supervisor || supervisor->playerPathStatus != PlayerPathStatus::no_path) break;
        co_await engine::nextFrame();
    }
    if (!PantographState::pantographStarting) SupervisorReports::messageDequeue(34);
    StationStopEvent.raise(false);
    // Finish.
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    TrainPathFinder* planner = supervisor ? supervisor->pathFinder.get() : nullptr;
    if (planner && planner->completion_state == PathCompletionState::no_path &&
        state != TrainStoppage::LastStation)
        SupervisorReports::messageDequeue(34);
    co_await engine::nextFrame();
}
