/*
 * Decides when a computer-driven train leaves a station and which stops it makes. For a departure,
 * departTimer sets stationState and starts DepartStateHandler, which polls until the planner has a
 * path and the next signal is clear for this train, then tells the driver to go. For planning,
 * AssignStops picks a chain of cities from the route map, cuts it at the first unavailable one and
 * turns the rest into stop entries. A separate repeating routine moves trains on that block a
 * standing one.
 */
#include "game/trains/AITrainAssistant.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CommonFunctions.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/RouteClass.h"
#include "game/core/Routeinfo.h"
#include "game/track/SignalController.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(AITrainAssistant)

namespace {
constexpr std::size_t kLogLines = 32;

TrainPathFinder* plannerOf(TrainController* train) {
    TrainPlanner* planner = train ? train->planner() : nullptr;
    return planner ? planner->asPathFinder() : nullptr;
}
}  // namespace

// The controller's own route map comes first and the asset catalogue's is the fallback; callers
// must handle null when neither is there.
Routeinfo* AITrainAssistant::routeMap() {
    if (Routeinfo* routes = MainController::routeInfo.get()) return routes;
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    return catalogue ? catalogue->routeInfo() : nullptr;
}

int AITrainAssistant::playerRoute() {
    GameData* data = Game::gameData.get();
    return data ? data->route_id : 0;
}

bool AITrainAssistant::onPlayerRoute(const CityClass& city, int route) {
    return std::find(city.route_id.begin(), city.route_id.end(), route) != city.route_id.end();
}

// ---------------------------------------------------------------- links

// The driver on the same object; one marked for destruction (a template's, replaced by a copy) is
// passed over.
static AITrainManager* liveDriverOf(const engine::Object& o) {
    for (const auto& c : o.components())
        if (auto* d = dynamic_cast<AITrainManager*>(c.get()); d && !d->isDestroyed()) return d;
    return nullptr;
}

// Assistant and driver hold references to each other, so both sides are set here, before the
// departure routine that needs the driver is started.
void AITrainAssistant::Init() {
    aitrainmanager.reset(liveDriverOf(object()));
    if (AITrainManager* driver = aitrainmanager.get()) driver->aiTrainAssistant.reset(this);
    trainController.reset(getComponent<TrainController>());
    departTimerRoutine = startRoutine(DepartTimerFirstTime(), "AITrainAssistant.DepartTimerFirstTime");
}

void AITrainAssistant::sceneReloadInit() {
    // With the flag cleared, the next plan starts from the train's current place and last
    // direction instead of the spawn station and a random direction.
    firstTime = false;
    aitrainmanager.reset(liveDriverOf(object()));
    if (AITrainManager* driver = aitrainmanager.get()) driver->aiTrainAssistant.reset(this);
    trainController.reset(getComponent<TrainController>());
    aiTrainType = AITrainType::none;
    stopInfos.clear();
    departTimerRoutine = startRoutine(DepartTimerFirstTime(), "AITrainAssistant.DepartTimerFirstTime");
}

void AITrainAssistant::ReachedStation() {
    departTimerRoutine = startRoutine(DepartTimer(), "AITrainAssistant.DepartTimer");
}

void AITrainAssistant::ReachedStationFirstTime() {
    departTimerRoutine = startRoutine(DepartTimerFirstTime(), "AITrainAssistant.DepartTimerFirstTime");
}

void AITrainAssistant::AITrainStateFunc(AIState /*aistate*/) {}

void AITrainAssistant::AddLogString(const std::string& s) {
    log_.push_back(s);
    // One line is added per call, so dropping one is enough to hold the limit: the 33rd line
    // pushes out the first.
    if (log_.size() > kLogLines) log_.erase(log_.begin());
}

// ---------------------------------------------------------------- departure

engine::Routine AITrainAssistant::DepartTimer() {
    // Starting in reached_station makes the handler wait until other code moves the state on; the
    // first-time variant starts in target_assigned and passes that wait at once.
    return departTimer(StationState::reached_station);
}

engine::Routine AITrainAssistant::DepartTimerFirstTime() {
    return departTimer(StationState::target_assigned);
}

engine::Routine AITrainAssistant::departTimer(StationState first) {
    engine::Ref<AITrainAssistant> self(this);
    // Must be set before the handler starts, since the handler chooses its first wait by this
    // value.
    stationState = first;
    startRoutine(DepartStateHandler(), "AITrainAssistant.DepartStateHandler");
    for (;;) {
        co_await engine::seconds(1.0f);
        // The reference is tested first because the component may have been destroyed during the
        // wait, and then stationState may not be read.
        if (!self || stationState == StationState::signal_free) co_return;
    }
}

// The stages run strictly in order: station stop, deadlock, path, signal, departure. After every
// co_await the routine checks that its component still exists before touching a member.
engine::Routine AITrainAssistant::DepartStateHandler() {
    engine::Ref<AITrainAssistant> self(this);
    auto alive = [&] { return static_cast<bool>(self); };
    while (stationState == StationState::reached_station) {
        co_await engine::seconds(0.1f);
        if (!alive()) co_return;
    }
    while (stationState == StationState::deadlock) {
        co_await engine::seconds(0.1f);
        if (!alive()) co_return;
    }
    // The waiting time counts from here, so time spent at the station or in a deadlock is not
    // reported as waiting for a path or signal.
    readySince_ = engine::Time::time();
    waitLogged_ = false;
    for (;;) {
        // The planner is looked up again each round, and a missing one counts as having no path
        // yet.
        TrainPathFinder* p = plannerOf(trainController.get());
        if (p && p->completion_state != PathCompletionState::no_path) break;
        noteWait();
        co_await engine::seconds(0.1f);
        if (!alive()) co_return;
    }
    stationState = StationState::path_found;
    for (;;) {
        // Driver and signal are fetched anew every 0.1 s, as the path can change while the train
        // stands. A missing driver, signal or controller keeps the train waiting just as Red does.
        AITrainManager* driver = aitrainmanager.get();
        TrackItem* signal = driver ? driver->getNextIteminPath(TrackItemType::Signal) : nullptr;
        const auto* controller = signal ? signal->getComponent<SignalController>() : nullptr;
        // The aspect is the train's own only while it holds the signal's earliest reservation: a
        // signal that a train coming the other way reserved first shows that train's aspect.
        const TrainController* train = trainController.get();
        const bool ownAspect = signal && train && signal->getSubscribedNumber() > 0 &&
                               signal->getSubscribedItem(0) == train->ownItem();
        if (controller && controller->state() != SignalState::Red && ownAspect) break;
        noteWait();
        co_await engine::seconds(0.1f);
        if (!alive()) co_return;
    }
    stationState = StationState::signal_free;
    // Written only if noteWait reported the wait, so each such line closes an earlier one. The
    // time is rounded: 31.6 s is logged as 32 s.
    if (waitLogged_) {
        const auto waited = static_cast<long>(std::lround(engine::Time::time() - readySince_));
        engine::log::debug("computer train " + object().name + " goes on after " + std::to_string(waited) +
                           " s");
        waitLogged_ = false;
    }
    // departTimer looks at the state once a second, while signal_free gives way to cruising after
    // about a frame. It could miss that moment and poll on, so it is stopped explicitly.
    if (departTimerRoutine) stopRoutine(departTimerRoutine);
    departTimerRoutine = {};
    co_await engine::nextFrame();
    if (!alive()) co_return;
    if (AITrainManager* driver = aitrainmanager.get()) driver->ReadyToDepart();
    stationState = StationState::cruising;
}

std::string AITrainAssistant::holderName(const TrainController& holder) {
    return holder.isPlayer ? std::string("the player's train") : holder.object().name;
}

// A switch item is named after its parent object, so items under the same parent give the same
// text, which noteWait relies on to recognise a repeated wait.
std::string AITrainAssistant::waitItemName(const TrackItem& item) {
    if (item.trackItemType == TrackItemType::trackchange)
        if (const engine::Object* sw = item.object().parent()) return sw->name;
    return item.name();
}

// What holds the train is what its planner waits for (the train the waiting-train overlay shows for
// the player's train, and the item where it holds this one).
void AITrainAssistant::noteWait() {
    if (engine::Time::time() - readySince_ < kWaitLogAfter) return;
    TrainPathFinder* p = plannerOf(trainController.get());
    TrainController* holder = p ? p->dependantTrain.get() : nullptr;
    TrackItem* at = p ? p->dependantItem.get() : nullptr;
    if (!holder || !at) return;
    // The handler calls this ten times a second, so an unchanged holder and item return before any
    // text is built.
    if (waitLogged_ && loggedHolder_.get() == holder && loggedItem_.get() == at) return;
    std::string line = "computer train " + object().name + " waits at " + waitItemName(*at) + ": held by " +
                       holderName(*holder);
    // Remembered even if the line turns out to be a repeat, so that the next poll takes the early
    // return above.
    loggedHolder_.reset(holder);
    loggedItem_.reset(at);
    // The other end of the same switch, held by the same train, is the same wait.
    if (waitLogged_ && line == loggedLine_) return;
    waitLogged_ = true;
    loggedLine_ = line;
    engine::log::debug(line);
}

// ---------------------------------------------------------------- planning

void AITrainAssistant::AssignTypeAndStops(bool deadEnd) {
    // A dead-end plan goes to stopInfos_projected and leaves the current stops and train type as
    // they are. The ordinary plan drops the projection and sets the type to local, so from here
    // only a dead-end plan can reach the crossRoute extension.
    if (deadEnd) {
        AssignStops(true);
        return;
    }
    stopInfos_projected.reset();
    aiTrainType = AITrainType::local;
    AssignStops(false);
}

void AITrainAssistant::AssignStops(bool deadEnd) {
    if (deadEnd)
        stopInfos_projected = std::vector<StopInfo>();
    else
        stopInfos.clear();
    int origin = 0;
    bool forward = true;
    if (firstTime) {
        origin = spawnStation;
        forward = engine::Random::range(0, 2) == 1;
    } else {
        // The ordinary plan has just cleared stopInfos and so starts at currentStation; a dead-end
        // plan starts at the first stop still listed.
        origin = !stopInfos.empty() ? stopInfos.front().stopId : currentStation;
        TrainController* train = trainController ? trainController.get() : getComponent<TrainController>();
        const Direction left = train ? train->mapDirection.leave_Direction : Direction::backward;
        // The new run goes opposite to the direction the train last left in; without a train it
        // goes forward.
        forward = left == Direction::backward;
    }
    std::vector<CityClass*> cities = SelectLocalCities(origin, forward);
    if (aiTrainType == AITrainType::crossRoute && !cities.empty()) {
        if (Routeinfo* routes = routeMap()) {
            CityClass* last = cities.back();
            std::vector<RouteInfoMenu> r = routes->getAllPossibleRoutes(last, true);
            for (auto& route : r) {
                // The extension is appended behind `last`, so each candidate gives up its leading
                // city first.
                if (!route.cities.empty()) route.cities.erase(route.cities.begin());
            }
            CityClass* from = nullptr;
            if (AllAssetManager* catalogue = MainController::allAssetManager.get())
                from = catalogue->GetCityClassFromID(comingFromId);
            for (const auto& route : r) {
                if (from && route.contains(from)) {
                    r = routes->getAllPossibleRoutes(last, false);
                    for (auto& back : r)
                        if (!back.cities.empty()) back.cities.erase(back.cities.begin());
                    // The assignment to r has invalidated the range this loop walks, so the loop
                    // must end here.
                    break;
                }
            }
            if (auto extension = TryChooseRouteWithEndingStation(r); extension && !extension->empty())
                cities.insert(cities.end(), extension->begin(), extension->end());
        }
    }
    // Trimming comes after the extension so that the added cities are checked too.
    cities = RemoveNonLocalCities(cities);
    AssignStopCriteria(cities, deadEnd, aiTrainType);
    firstTime = false;
}

std::vector<CityClass*> AITrainAssistant::SelectLocalCities(int root, bool direction) {
    Routeinfo* routes = routeMap();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    CityClass* node = catalogue ? catalogue->GetCityClassFromID(root) : nullptr;
    if (!node && routes) node = routes->findCity(root);
    if (!routes || !node) return {};
    // The wanted direction is tried first and the opposite one only if it yields no route with
    // cities. Shuffled indices let each route be tried once, so an empty one merely passes the
    // turn to the next.
    for (bool d : {direction, !direction}) {
        std::vector<RouteInfoMenu> r = routes->getAllPossibleRoutesTrimmed(node, d);
        std::vector<int> order;
        for (int k = static_cast<int>(r.size()) - 1; k >= 0; --k) order.push_back(k);
        order = CommonFunctions::Randomize(order);
        for (int k : order)
            if (!r[static_cast<std::size_t>(k)].cities.empty()) return r[static_cast<std::size_t>(k)].cities;
    }
    return {};
}

// Cuts the chain instead of filtering it, so the train never runs past an unavailable city: with
// A, B, C, D and only C unavailable, the result is A, B. If A itself is unavailable the list comes
// back whole.
std::vector<CityClass*> AITrainAssistant::RemoveNonLocalCities(std::vector<CityClass*> temp) const {
    Routeinfo* routes = routeMap();
    auto available = [&](const CityClass* city) {
        // A city without routes counts as available; otherwise one usable route is enough, and ids
        // outside the route table are ignored.
        if (!city || city->route_id.empty()) return true;
        for (int id : city->route_id) {
            if (!routes || id < 0 || static_cast<std::size_t>(id) >= routes->routeClass.size()) continue;
            const RouteClass* route = routes->routeClass[static_cast<std::size_t>(id)].get();
            const auto* entry = route ? route->getComponent<AssetBundleClass>() : nullptr;
            if (entry && entry->isUsableNow()) return true;
        }
        return false;
    };
    for (std::size_t k = 0; k < temp.size(); ++k) {
        if (available(temp[k])) continue;
        if (k == 0) return temp;  // never emptied
        return std::vector<CityClass*>(temp.begin(), temp.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return temp;
}

std::optional<std::vector<CityClass*>> AITrainAssistant::TryChooseRouteWithEndingStation(
    const std::vector<RouteInfoMenu>& routeInfoMenu) const {
    if (routeInfoMenu.empty()) return std::nullopt;
    GameData* data = Game::gameData.get();
    const int ending = data ? data->ending_station : 0;
    // The first route that contains the ending station wins and is returned in full, not cut at
    // that station; failing that, the pick is random.
    for (const auto& route : routeInfoMenu)
        for (const CityClass* city : route.cities)
            if (city && city->stationid == ending) return route.cities;
    const int pick = engine::Random::range(0, static_cast<int>(routeInfoMenu.size()));
    return routeInfoMenu[static_cast<std::size_t>(pick)].cities;
}

// Appends without clearing, so AssignStops empties the target list beforehand. On the player's
// route an express train gets skipIfNoPlayer false and expressSkip true; off that route every type
// gets true and false.
void AITrainAssistant::AssignStopCriteria(const std::vector<CityClass*>& cities, bool deadEnd,
                                          AITrainType type) {
    const int route = playerRoute();
    for (const CityClass* city : cities) {
        if (!city) continue;
        StopInfo info;
        info.stopId = city->stationid;
        info.skipIfNoPlayer = true;
        info.expressSkip = false;
        if (onPlayerRoute(*city, route)) {
            info.skipIfNoPlayer = false;
            if (type == AITrainType::express) info.expressSkip = true;
        }
        if (deadEnd) {
            if (!stopInfos_projected) stopInfos_projected = std::vector<StopInfo>();
            stopInfos_projected->push_back(info);
        } else {
            stopInfos.push_back(info);
        }
    }
}

// Recomputes the flag in place for the player's present route and returns the same list. A stop
// whose city is not found becomes skippable, and expressSkip is left alone.
std::vector<StopInfo>& AITrainAssistant::UpdateSkipIfNoPlayer(std::vector<StopInfo>& stopsCriteria) const {
    const int route = playerRoute();
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    for (StopInfo& stop : stopsCriteria) {
        const CityClass* city = catalogue ? catalogue->GetCityClassFromID(stop.stopId) : nullptr;
        stop.skipIfNoPlayer = !(city && onPlayerRoute(*city, route));
    }
    return stopsCriteria;
}

// ---------------------------------------------------------------- waiting-train skip

engine::Routine AITrainAssistant::CheckDependentTrainAndSkip() {
    engine::Ref<AITrainAssistant> self(this);
    co_await engine::seconds(10.0f);
    if (!self) co_return;
    AITrainManager* driver = aitrainmanager.get();
    TrackManager* registry = TrackChangeTechController::trackManager.get();
    if (driver && registry && driver->target_speed == 0) {
        // Half the time only the direct blocker is moved, otherwise the whole chain of blockers.
        const bool chain = engine::Random::range(0, 2) == 1;
        std::vector<TrainController*> seen;
        TrainPathFinder* p = plannerOf(trainController.get());
        TrainController* next = p ? p->dependantTrain.get() : nullptr;
        // The list of visited trains ends a circular wait: if this train waits for B and B waits
        // for this train, the walk collects B, then this train, and stops.
        while (next && std::find(seen.begin(), seen.end(), next) == seen.end()) {
            seen.push_back(next);
            if (!chain) break;
            TrainPathFinder* q = plannerOf(next);
            next = q ? q->dependantTrain.get() : nullptr;
        }
        // Trains are moved only after the walk, so the chain is read in full before any skip can
        // alter it.
        for (TrainController* t : seen) registry->SkipTrackItemForSingleTrain(t);
    }
    // The routine repeats by starting a fresh copy of itself, and the stored handle is replaced so
    // that it refers to the running one.
    checkDependentTrainAndSkip =
        startRoutine(CheckDependentTrainAndSkip(), "AITrainAssistant.CheckDependentTrainAndSkip");
}
