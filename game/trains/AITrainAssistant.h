#pragma once
// The stop planner of a computer-driven train: keeps the train's list of planned stops along the
// player's route (cut before the first station whose route content is not on the device) and runs
// the departure handling: after every stop, and once after spawning, it waits until the train has a
// new target, a reserved path and a clear first signal on it, and then tells the driver to run.
// Its departure phase (StationState) is what the track registry's deadlock check reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumNames.h"
#include "game/core/CityClass.h"
#include "game/track/TrackItem.h"
#include "game/trains/AITrainManager.h"

class Routeinfo;
class TrainController;

// One planned stop.
struct StopInfo {
    std::int32_t stopId = 0;
    bool skipIfNoPlayer = false;  // the station lies off the player's route: not served
    bool expressSkip = false;

    template <class V>
    void fields(V& v) {
        v("stopId", stopId);
        v("skipIfNoPlayer", skipIfNoPlayer);
        v("expressSkip", expressSkip);
    }
};

ENGINE_ENUM(AITrainType, none = 0, local = 1, express = 2, crossRoute = 3);

// The departure phase; ordered, compared by number.
ENGINE_ENUM(StationState, reached_station = 0, deadlock = 1, no_deadlock = 2, target_assigned = 3,
            path_found = 4, signal_free = 5, cruising = 6);

class AITrainAssistant : public engine::Component {
    ENGINE_COMPONENT(AITrainAssistant)
  public:
    std::int32_t spawnStation = 0;
    AITrainType aiTrainType = AITrainType::none;
    engine::Ref<AITrainManager> aitrainmanager;
    std::vector<StopInfo> stopInfos;
    std::optional<StopInfo> currentStopInfo;
    bool firstTime = false;
    std::optional<std::vector<StopInfo>> stopInfos_projected;
    engine::Ref<TrackItem> lastTrackItem;
    std::int32_t comingFromId = 0;
    std::int32_t currentStation = 0;
    StationState stationState = StationState::reached_station;
    engine::Ref<TrainController> trainController;
    engine::RoutineHandle departTimerRoutine;
    engine::RoutineHandle checkDependentTrainAndSkip;

    void Init();
    void sceneReloadInit();
    void ReachedStation();
    void ReachedStationFirstTime();
    engine::Routine DepartTimer();
    engine::Routine DepartTimerFirstTime();
    engine::Routine DepartStateHandler();
    void AssignTypeAndStops(bool deadEnd);
    void AssignStops(bool deadEnd);
    std::vector<CityClass*> SelectLocalCities(int root, bool direction);
    std::vector<CityClass*> RemoveNonLocalCities(std::vector<CityClass*> temp) const;
    std::optional<std::vector<CityClass*>> TryChooseRouteWithEndingStation(
        const std::vector<RouteInfoMenu>& routeInfoMenu) const;
    void AssignStopCriteria(const std::vector<CityClass*>& cities, bool deadEnd, AITrainType type);
    std::vector<StopInfo>& UpdateSkipIfNoPlayer(std::vector<StopInfo>& stopsCriteria) const;
    engine::Routine CheckDependentTrainAndSkip();
    void AITrainStateFunc(AIState aistate);
    // One line of the train's diagnostic log; discarded (the last lines are kept for tests).
    void AddLogString(const std::string& s);
    const std::vector<std::string>& logLines() const { return log_; }
    // The route map of the drive: the app's route information, else the catalogue's.
    static Routeinfo* routeMap();
    // A train ready to leave that has waited this long for its path or its first signal logs what
    // holds it: "computer train NAME waits at ITEM: held by TRAIN", again only when that changes.
    static constexpr double kWaitLogAfter = 20.0;
    // How a wait line names a holder: "the player's train" or the train's name; the item: a switch
    // end by its switch.
    static std::string holderName(const TrainController& holder);
    static std::string waitItemName(const TrackItem& item);

    template <class V>
    void fields(V& v) {
        v("spawnStation", spawnStation);
        v("aiTrainType", aiTrainType);
        v("aitrainmanager", aitrainmanager);
        v("stopInfos", stopInfos);
        v("firstTime", firstTime);
        v("lastTrackItem", lastTrackItem);
        v("comingFromId", comingFromId);
        v("currentStation", currentStation);
        v("stationState", stationState);
        v("trainController", trainController);
    }

  private:
    engine::Routine departTimer(StationState first);
    // The wait log of the departure handler, at each of its looks while the train is held.
    void noteWait();
    // The player's route (GameData::route_id); 0 without a scenario record.
    static int playerRoute();
    static bool onPlayerRoute(const CityClass& city, int route);
    std::vector<std::string> log_;
    double readySince_ = 0.0;  // game time at which the handler began waiting for a path
    bool waitLogged_ = false;
    engine::Ref<TrainController> loggedHolder_;
    engine::Ref<TrackItem> loggedItem_;
    std::string loggedLine_;
};
