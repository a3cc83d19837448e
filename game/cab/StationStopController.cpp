/*
 * Carries the player's train through a platform stop, from standing still to its release onto the
 * next path. StationChangeActivities sorts the stop into first, middle or last and then runs
 * StartPlatform or StopReached, which passes a middle stop on to IntermediateStop. These routines
 * wait frame by frame on the doors, the pantographs and the supervisor's path status, and Release
 * ends the stop once a path is found. StationReachedMessages runs beside them and starts GameEnd
 * at the last station. The stop kind, stop count and timetable position are static, so they do not
 * belong to one controller object.
 */
#include "game/cab/StationStopController.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/cab/DoorScript.h"
#include "game/cab/PantographState.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Agenda.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/PlayerHistory.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/evaluation/TripEndHook.h"
#include "game/presentation/CameraHook.h"
#include "game/presentation/WaitingTrainHook.h"
#include "game/scenes/SceneryStreamHook.h"
#include "game/track/PlatformController.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/PantographData.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainManager.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(StationStopController)

StopState StationStopController::_currentCityStops = StopState::none;
int StationStopController::stationStoppedCount = 0;
// Index in timerData of the entry last reached. Searches begin one past it, so 0 leaves out the
// start platform's entry and -1 lets entry 0 be found.
int StationStopController::timetableEntry = 0;

void StationStopController::reset() {
    _currentCityStops = StopState::none;
    stationStoppedCount = 0;
    timetableEntry = 0;
}

namespace {

// The saved graphics quality; 0 (the lowest) without saved options.
int graphicsQuality() {
    const OptionsData* options = MainController::optionData.get();
    return options ? options->graphicsQuality(0) : 0;
}

// The door task of the stop is handled; a train without doors always has it.
bool doorTaskHandled() {
    return DoorScript::taskHandled();
}

// False as well when the game data, the catalogue or the engine's record is missing, so
// RaiseStartPantographs then raises nothing.
bool passengerLocomotive() {
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const EngineClass* engine =
        data && catalogue ? catalogue->GetRecordFromID<EngineClass>(data->engine_id) : nullptr;
    return engine && engine->jobType == JobType::Passenger;
}
}  // namespace

void StationStopController::update() {
    const float v = PlayerTrainManager::speed;
    // isInvokeSpeed holds the speed at the last raise and doubles as the marker. From a stand
    // (marker 0) a speed of 5 raises nothing, 12 raises once and stores 12, and 14 stays silent.
    // Slowing to 8 raises again and stores 8, and so does each later frame until the speed is
    // exactly 0, which raises a last time and stores 0. Without subscribers the marker is left as
    // it was.
    if (playerSpeedDelegate.hasSubscribers() && (v > 10.0f ? isInvokeSpeed <= 0.0f : isInvokeSpeed > 0.0f)) {
        isInvokeSpeed = v;
        playerSpeedDelegate.raise();
    }
    // Developer key R: the scenery of the stop after the next one.
    if (world().developer() && engine::Input::instance().getKeyDown(engine::Key::R) &&
        SceneryStreamHook::instantiateObject)
        startRoutine(SceneryStreamHook::instantiateObject(Game::next_station_index + 1,
                                                          Game::next_station_index + 2, false),
                     "LoadRouteAssets.InstantiateObject");
}

// Looks only past the last reached entry, so a station that occurs twice in the timetable resolves
// to its next occurrence: with timetableEntry 2 and the id at 1 and 5, the result is 5. Callers
// must test for -1 before using the result as an index.
int StationStopController::timetableEntryOf(int stationId) {
    const GameData* data = Game::gameData.get();
    const int count = data ? static_cast<int>(data->timerData.size()) : 0;
    for (int i = timetableEntry + 1; i < count; ++i)
        if (static_cast<int>(data->timerData[static_cast<std::size_t>(i)].id) == stationId) return i;
    engine::log::warning("timetable: no entry for station " + std::to_string(stationId) + " after entry " +
                         std::to_string(timetableEntry) + ", skipped");
    return -1;
}

// Consumes StationList up to and including the matching entry, so stops passed over on the way
// cannot match later. With entries for stations 3, 7, 9 and id 7, only 9 remains. An id that is
// not in the list empties it and leaves the kind at none.
void StationStopController::findStopKind(int stationId) {
    _currentCityStops = StopState::none;
    GameData* data = Game::gameData.get();
    if (!data) return;
    auto& list = data->StationList;
    while (!list.empty()) {
        // A copy, because the erase on the next line would invalidate a reference to the front
        // element.
        const StationListClass front = list.front();
        list.erase(list.begin());
        if (front.city && front.city->stationid == stationId) {
            _currentCityStops = front.stopState;
            return;
        }
    }
}

// Drops the existing path subscriptions before the new search starts, through the track manager if
// there is one and otherwise on the planner itself. Does nothing when the supervisor has no train
// or no planner.
void StationStopController::requestNextPath(PlayerTrainManager& supervisor) {
    TrainController* train = supervisor.trainController.get();
    TrainPathFinder* planner = supervisor.pathFinder.get();
    if (!train || !planner) return;
    if (TrackManager* tracks = TrackChangeTechController::trackManager.get()) {
        tracks->unsubscribeAll(train);
    } else {
        planner->unsubscribeAll();
    }
    planner->startRoutine(planner->findAllPaths(), "TrainPathFinder.findAllPaths");
    WaitingTrainHook::startPathWatch();
}

// Acts only while the planner's state is no_path and the stop is not the last one. The call from
// StopReached is made at the last station, so it has no effect there.
void StationStopController::finish() {
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    TrainPathFinder* planner = supervisor ? supervisor->pathFinder.get() : nullptr;
    if (planner && planner->completion_state == PathCompletionState::no_path &&
        state != TrainStoppage::LastStation) {
        RunEvaluationHook::call(RunEvaluationHook::showCards);
        RunEvaluationHook::dequeue(34);
    }
}

// Does the bookkeeping that has to be in place before the stop routines begin to wait.
void StationStopController::enterStop(bool StartingStation, PlayerTrainManager* supervisor) {
    if (StartingStation) {
        // The index is compared before IntermediateStop moves it on. With 4 target stations, index
        // 2 is a middle stop and index 3 the last.
        state = TrainStoppage::FirstStation;
    } else if (Game::next_station_index >= Game::total_target_stations - 1) {
        state = TrainStoppage::LastStation;
    } else {
        state = TrainStoppage::MidStation;
    }
    // The start platform is not counted; the total is reported as the career StationStop task at
    // the last station.
    if (!StartingStation) stationStoppedCount += 1;
    if (PlayerDetails* details = MainController::playerDetails.get()) details->isDistanceAssigned = true;
    if (state == TrainStoppage::LastStation) {
        RunEvaluationHook::call(RunEvaluationHook::hideTaskBanner);
    } else if (RunEvaluationHook::agendaTask) {
        RunEvaluationHook::agendaTask(false);
    }
    if (supervisor) {
        // Release waits for this status to leave no_path. If the status of the path just driven
        // stayed in place, that wait would end at once.
        supervisor->playerPathStatus = PlayerPathStatus::no_path;
        supervisor->StationChangeActivitiesCheck = false;
    }
    // IntermediateStop searches until this is set, so a platform left from the previous stop would
    // be taken for the next one.
    nextPlatform = nullptr;
    // The matching false is raised in Release, which the last station and a change of route do not
    // reach.
    StationStopEvent.raise(true);
}

engine::Routine StationStopController::StationChangeActivities(bool StartingStation) {
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    enterStop(StartingStation, supervisor);
    if (StartingStation) {
        co_await StartPlatform();
    } else {
        co_await StopReached(supervisor);
    }
}

engine::Routine StationStopController::StopReached(PlayerTrainManager* supervisor) {
    engine::log::debug("stopped at the platform, " + std::to_string(stoppingDistance) +
                       " from its stop point");
    if (!supervisor) co_return;
    TrainController* train = supervisor->trainController.get();
    // Saved now because IntermediateStop overwrites target_station with the next destination,
    // while the timetable lookup and the messages still need the station just reached.
    reachedStationId = train ? train->target_station : 0;
    if (PlayerHistory* history = MainController::playerHistory.get()) history->StationStopped();
    if (TrackItem* stop = Game::target_station.get()) CameraHook::station(&stop->object());
    if (state == TrainStoppage::MidStation) {
        co_await IntermediateStop(*supervisor);
        co_return;
    }
    // Only the last station gets this far, as a middle stop has returned above and the first never
    // enters this routine.
    if (Game::gamemode == GameMode::career_mode && RunEvaluationHook::completedTask) {
        RunEvaluationHook::completedTask(static_cast<int>(AgendaType::PayloadSpeed),
                                         PlayerTrainManager::speedData);
        RunEvaluationHook::completedTask(static_cast<int>(AgendaType::StationStop), stationStoppedCount);
    }
    if (TrackItem* stop = Game::target_station.get())
        if (auto* platform = stop->getComponent<PlatformController>())
            Game::platform_id = platform->platform_id;
    startRoutine(StationReachedMessages(), "StationStopController.StationReachedMessages");
    finish();
    co_await engine::nextFrame();
}

// After a change of route the trip goes on, so the early return keeps the top speed, the stop
// count and the trip's start hour. Any other start resets them.
void StationStopController::prepareStart(StopState carried) {
    // A change stop opens the doors itself.
    if (carried == StopState::change) {
        if (DoorScript* doors = DoorScript::current(); doors && doors->isDoor) doors->DoorButtonPress();
        PantographState::pantographStarting = false;
        return;
    }
    PlayerTrainManager::speedData = 0;
    stationStoppedCount = 0;
    if (GameData* data = Game::gameData.get()) {
        currentTime = data->timer;
        data->tripStartHour = data->timer;
    }
}

engine::Routine StationStopController::StartPlatform() {
    // Read before it is cleared on the next line, since prepareStart and RaiseStartPantographs
    // both need to know whether this start follows a change stop.
    const StopState carried = _currentCityStops;
    _currentCityStops = StopState::none;
    timetableEntry = 0;
    if (TrackItem* start = Game::currentStation.get()) CameraHook::station(&start->object());
    co_await engine::nextFrame();

    prepareStart(carried);
    // A train whose door task is already handled stands for 3 seconds here instead of waiting for
    // the driver.
    if (doorTaskHandled()) {
        co_await engine::seconds(3.0f);
    } else {
        // Otherwise the driver opens and closes them.
        while (!doorTaskHandled()) co_await engine::nextFrame();
    }
    co_await engine::seconds(1.0f);
    co_await RaiseStartPantographs(carried);
    CameraHook::press();
    CameraHook::restoreView();
    co_await Release();
}

engine::Routine StationStopController::RaiseStartPantographs(StopState carried) {
    // A passenger locomotive raises the pantographs of its train at the start of a new drive. A
    // train that raised none clears the pending raise at once, so that the cab canvas is not held
    // back all drive for a pantograph that never comes.
    std::vector<engine::Ref<PantoAnim>> raised;
    // After a change stop the list stays empty, so the routine takes the short way out below and
    // waits one second.
    if (passengerLocomotive() && carried != StopState::change)
        if (const TrainData* train = Game::player ? Game::player->getComponent<TrainData>() : nullptr)
            for (const auto& vehicle : train->TrainPattern)
                if (const auto* pantograph = vehicle ? vehicle->getComponent<PantographData>() : nullptr)
                    if (PantoAnim* panto = pantograph->panto.get()) {
                        // Above the lowest graphics quality the camera watches the raise.
                        if (graphicsQuality() != 0) CameraHook::pantograph(pantograph->PantoCamera.get());
                        panto->PantoMovement();
                        raised.emplace_back(panto);
                    }
    if (raised.empty()) {
        engine::log::debug("no pantograph raise at the start platform");
        PantographState::pantographStarting = false;
        co_await engine::seconds(1.0f);
        co_return;
    }
    // At the lowest quality nobody watches the raise: one second, whatever the raise takes.
    if (graphicsQuality() == 0) {
        co_await engine::seconds(1.0f);
        co_return;
    }
    // Until the raise ends.
    for (;;) {
        // One randomly picked pantograph is looked at per frame, and the wait ends at the first
        // pick that is gone or no longer changing. With several raised, others may still be moving
        // then. The list cannot be empty here, because that case returned above.
        const engine::Ref<PantoAnim>& pick =
            raised[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(raised.size())))];
        if (!pick || pick->_moving != PantoAnim::Moving::changing) break;
        co_await engine::nextFrame();
    }
    co_await engine::seconds(1.0f);
}

engine::Routine StationStopController::Release() {
    // The train is released once the planner has found its next path.
    for (;;) {
        // Fetched anew on each pass, as the supervisor can disappear during a wait; without one
        // the loop ends instead of waiting forever.
        PlayerTrainManager* supervisor = Game::playerTrainManager.get();
        if (!supervisor || supervisor->playerPathStatus != PlayerPathStatus::no_path) break;
        co_await engine::nextFrame();
    }
    // While a start raise is still pending the entry stays queued here, though finish can still
    // remove it.
    if (!PantographState::pantographStarting) RunEvaluationHook::dequeue(34);
    StationStopEvent.raise(false);
    finish();
    co_await engine::nextFrame();
}

engine::Routine StationStopController::IntermediateStop(PlayerTrainManager& supervisor) {
    // The reference parameter cannot show that the supervisor is gone, so this Ref is tested after
    // the waits, before the supervisor is used again.
    engine::Ref<PlayerTrainManager> keep(&supervisor);
    GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    Game::next_station_index += 1;
    const auto next = static_cast<std::size_t>(Game::next_station_index);
    // enterStop judges by total_target_stations and this test by the length of stationid, so it
    // guards the reads of stationid[next] below. With 4 ids, position 3 is valid and 4 ends the
    // routine, with the index already moved on.
    if (!data || next >= data->stationid.size()) {
        engine::log::warning("station stop: no stop at position " + std::to_string(next) + ", skipped");
        co_return;
    }
    reached_ = catalogue ? catalogue->GetCityClassFromID(reachedStationId) : nullptr;
    next_ = catalogue ? catalogue->GetCityClassFromID(data->stationid[next]) : nullptr;
    // Settles whether this is a change stop before the door wait; the answer is used once the
    // doors are handled.
    findStopKind(reachedStationId);
    TrackItem* stop = Game::target_station.get();
    const PlatformController* here = stop ? stop->getComponent<PlatformController>() : nullptr;
    // Must be set before the messages routine builds its text, which reads the platform number
    // half a second later.
    if (here) Game::platform_id = here->platform_id;
    startRoutine(StationReachedMessages(), "StationStopController.StationReachedMessages");
    // The doors' task (always handled for a train without doors).
    while (!doorTaskHandled()) co_await engine::nextFrame();
    if (!keep) co_return;
    if (_currentCityStops == StopState::change) {
        co_await ChangeOfRoute(supervisor);
        co_return;
    }
    if (SceneryStreamHook::instantiateObject)
        startRoutine(SceneryStreamHook::instantiateObject(Game::next_station_index,
                                                          Game::next_station_index + 1, false),
                     "LoadRouteAssets.InstantiateObject");
    // The platform that leads to the next stop.
    const int destination = data->stationid[next];
    // The lookup is repeated every frame until the track manager gives a platform for the pair of
    // reached station and destination.
    while (!nextPlatform) {
        TrackManager* tracks = TrackChangeTechController::trackManager.get();
        if (tracks && here)
            nextPlatform = tracks->getStation(here->station_id, destination, here->platform_id);
        if (!nextPlatform) co_await engine::nextFrame();
        if (!keep) co_return;
    }
    TrainController* train = supervisor.trainController.get();
    if (!train) co_return;
    train->target_station = destination;
    // Turning at a terminus.
    const auto* onward = nextPlatform->getComponent<PlatformController>();
    // The train is swapped only when the next platform's direction differs from its own and it is
    // not already reversed. This comes before the path request, which concerns the way onward.
    if (onward && train->direction != onward->direction && !train->isReverse)
        if (TrainManager* builder = Game::trainManager.get())
            builder->SwappingTrainOnepoint(train->ownItem());
    requestNextPath(supervisor);
    // Restore, then Release.
    CameraHook::restoreView();
    co_await Release();
}

// Cuts the trip data down so that the reached stop leads it, picks the route to continue on and
// reloads the driving scene. The route loop does not stop at a match, so the last one wins: routes
// 1, 4, 7 here and 4, 7 at the next stop give 7. With no common route, route_id keeps its value.
engine::Routine StationStopController::ChangeOfRoute(PlayerTrainManager& supervisor) {
    GameData* data = Game::gameData.get();
    if (!data) co_return;
    // The stop ids and the timetable from the reached stop on.
    const auto k = static_cast<std::size_t>(std::max(Game::next_station_index - 1, 0));
    const int entry = timetableEntryOf(reachedStationId);
    if (k < data->stationid.size())
        data->stationid.erase(data->stationid.begin(), data->stationid.begin() + static_cast<long>(k));
    if (entry >= 0) {
        data->timerData.erase(data->timerData.begin(), data->timerData.begin() + entry);
        timetableEntry = -1;  // the reached stop's entry now leads the timetable
    }
    Game::next_station_index = 0;
    co_await engine::nextFrame();
    // The wait may have outlived the supervisor, which is used again below.
    if (!Game::playerTrainManager) co_return;
    // The new route: the last route of the reached station that the next one also lies on.
    if (reached_ && next_)
        for (int route : reached_->route_id)
            if (std::find(next_->route_id.begin(), next_->route_id.end(), route) != next_->route_id.end())
                data->route_id = route;
    engine::log::debug("change of route to route " + std::to_string(data->route_id));
    // The scene opens again only some seconds later, so the steps after this still run in the
    // current one.
    startRoutine(supervisor.SceneReload(), "PlayerTrainManager.SceneReload");
    requestNextPath(supervisor);
    finish();
    co_await engine::nextFrame();
}

// Runs alongside the stop routine rather than holding it up, with short pauses between the
// message, the accuracy rating and the timeliness rating.
engine::Routine StationStopController::StationReachedMessages() {
    co_await engine::seconds(0.5f);
    GameData* data = Game::gameData.get();
    if (data) currentTime = data->timer;
    const int entry = timetableEntryOf(reachedStationId);
    if (entry >= 0 && data) {
        // Despite the name this receives the entry's arrivalData as it stands; no subtraction is
        // done here.
        timeDifference = data->timerData[static_cast<std::size_t>(entry)].arrivalData;
        timetableEntry = entry;
    }
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const CityClass* city = catalogue ? catalogue->GetCityClassFromID(reachedStationId) : nullptr;
    if (RunEvaluationHook::setPhrase)
        RunEvaluationHook::setPhrase(5, "Reached: " + (city ? city->object().name : std::string()) +
                                            "\tPlatform: " + std::to_string(Game::platform_id));
    RunEvaluationHook::queue(5);
    RunEvaluationHook::call(RunEvaluationHook::rateAccuracy);
    co_await engine::seconds(0.2f);
    // Left out without a timetable entry, since timeDifference would then still hold the value of
    // an earlier stop.
    if (entry >= 0) RunEvaluationHook::call(RunEvaluationHook::rateTimeliness);
    co_await engine::seconds(0.2f);
    // A failed save is only logged, and the stop carries on.
    if (PlayerData* profile = MainController::playerdata.get())
        if (engine::Status saved = profile->SerializedPlayerData(); !saved)
            engine::log::warning("the profile was not saved at the stop");
    // Started after the ratings and the save, so both have been requested before the trip end
    // begins.
    if (state == TrainStoppage::LastStation) startRoutine(GameEnd(), "StationStopController.GameEnd");
}

engine::Routine StationStopController::GameEnd() {
    while (!doorTaskHandled()) co_await engine::nextFrame();
    // The door panel is hidden once the door task is handled and before the end sequence starts.
    // Any missing link in this chain just skips the hiding.
    if (DoorScript* doors = DoorScript::current(); doors && doors->isDoor)
        if (DoorControl* panel = doors->doorControl.get())
            if (engine::Object* container = panel->container.get()) container->setActive(false);
    TripEndHook::startEndGame(*this, 22);
}
