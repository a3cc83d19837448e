/*
 * Drives one computer train frame by frame: what lies ahead on the planned path settles the
 * driving state, the state gives a target speed and a braking rate, and the resulting signed speed
 * goes to the TrainController before its own update runs. The distance cache is refreshed before
 * the signal check, which falls back on its signal slot. Reaching the target platform starts a
 * routine that takes the stop off the assistant's plan, waits for a next stop that can be reached,
 * and releases the old path. State changes travel to the assistant through an event that Init()
 * connects.
 */
#include "game/trains/AITrainManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/Routeinfo.h"
#include "game/evaluation/TripEndHook.h"
#include "game/track/ConnectingTrack.h"
#include "game/track/PlatformController.h"
#include "game/track/SignalController.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/AITrainAssistant.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainManager.h"
#include "game/trains/TrainPathFinder.h"
#include "game/trains/TrainSpacing.h"

// The returned pointer stays valid for the life of the program: names are added to the map but not
// removed, and a std::map does not move its nodes when others are inserted.
const char* aiStateName(AIState s) {
    // An enumeration's names are views into the text of its declaration: kept NUL-terminated here.
    static std::map<AIState, std::string> names;
    // try_emplace leaves an existing entry alone, so pointers handed out earlier keep pointing at
    // unchanged text.
    return names.try_emplace(s, engine::enumName(s)).first->second.c_str();
}

namespace {
// speed × 12 / max(2, trunc(distance) − m): the rate that uses the present speed up in the distance.
float brakingRate(float speed, float distance, int m) {
    // The floor of 2 keeps the divisor positive once the train is within m of the point: distance
    // 12.7 with m = 15 gives -3, which becomes 2.
    const int divisor = std::max(2, static_cast<int>(std::trunc(distance)) - m);
    // Speed 100 at 320 from a platform with m = 200 gives 100 * 12 / 120 = 10, the speed lost per
    // second.
    return speed * 12.0f / static_cast<float>(divisor);
}

// A missing signal, or an item without a SignalController, counts as red, so an unknown signal
// holds the train.
bool isRed(const TrackItem* signal) {
    const auto* controller = signal ? signal->getComponent<SignalController>() : nullptr;
    return !controller || controller->state() == SignalState::Red;
}
}  // namespace

// Distances are compared strictly from the farthest band down, so the order of the tests matters:
// exactly 100 from the platform falls into the 40 band, not the 65 one. A missing item arrives
// here as distance 0 and so selects the last band, target speed 0.
SpeedChoice chooseSpeed(AIState state, float speed, float dStation, float dSignal, bool soundActive) {
    switch (state) {
        case AIState::run:
            return {soundActive ? 95 : 100, 2.0f};
        case AIState::station_stop:
            return {0, brakingRate(speed, dStation, 10)};
        case AIState::signalStop:
            // Beyond 30 the train creeps towards the signal at 10 instead of stopping where it
            // first saw red; from 30 inwards it stops.
            if (dSignal > 30.0f) return {10, brakingRate(speed, dSignal, 30)};
            return {0, brakingRate(speed, dSignal, 15)};
        case AIState::ready_to_depart:
            // -1 makes ApplySpeeds() keep the target of the previous state.
            return {-1, 2.0f};
        case AIState::approachingStation:
            if (dStation > 200.0f) return {80, brakingRate(speed, dStation, 200)};
            if (dStation > 100.0f) return {65, brakingRate(speed, dStation, 100)};
            if (dStation > 60.0f) return {40, brakingRate(speed, dStation, 30)};
            if (dStation > 15.0f) return {25, brakingRate(speed, dStation, 15)};
            return {0, brakingRate(speed, dStation, 5)};
        case AIState::approchingTrackchanger:
            return {40, 2.0f};
        case AIState::inTrackchanger:
            return {30, 2.0f};
    }
    // Reached only by a value outside the enumeration; the train is then brought to a stand.
    return {0, 2.0f};
}

// The member list is written by hand, so a new public field must be added here or copies lose it.
// The remembered splines are not copied: a copied slot marked isSameTrack on a real track
// therefore fails the track comparison in getDistanceToItems() and is measured again.
AITrainManager::AITrainManager(const AITrainManager& other)
    : engine::Component(other),
      aiTrainAssistant(other.aiTrainAssistant),
      trainRealName(other.trainRealName),
      speed(other.speed),
      trainController(other.trainController),
      state(other.state),
      target_speed(other.target_speed),
      Realignning_pos(other.Realignning_pos),
      soundManager(other.soundManager),
      trainSound(other.trainSound),
      soundActive(other.soundActive),
      trainName(other.trainName),
      trainId(other.trainId),
      stored_track_item(other.stored_track_item),
      stored_train_pos(other.stored_train_pos),
      dist_to_trackitem(other.dist_to_trackitem),
      stored_distance(other.stored_distance),
      isSameTrack(other.isSameTrack) {}

// Null when there is no train, no planner, or a planner that is not a TrainPathFinder; callers
// must test for it.
TrainPathFinder* AITrainManager::planner() const {
    TrainController* train = trainController.get();
    TrainPlanner* planner = train ? train->planner() : nullptr;
    return planner ? planner->asPathFinder() : nullptr;
}

// ---------------------------------------------------------------- frame step

void AITrainManager::update() {
    if (!trainController) return;
    try {
        frameStep();
    } catch (const std::exception& e) {
        // The exception ends this frame's step only; the next update() tries again from the state
        // reached so far.
        FeatureManager::handleException(std::string("AITrainManager: ") + e.what());
    }
}

// The order carries the data: the state must be settled before the speed is chosen, and the speed
// must be written to the train before MyUpdate() runs.
void AITrainManager::frameStep() {
    CheckForTrackItems();
    ApplySpeeds();
    trainController->MyUpdate(soundActive);
    // Speed 100 gives the sound 0.5; the absolute value keeps the result from going negative.
    if (soundActive && soundManager) soundManager->speed = std::fabs(speed / 200.0f);
}

void AITrainManager::CheckForTrackItems() {
    TrainController& train = *trainController;
    // The train's own item is brought to the current position before distances are measured in
    // this frame.
    if (TrackItem* own = train.ownItem()) own->track_position = train.current_position;
    // Caught here as well as in update(), so that a failed look ahead still lets ApplySpeeds() act
    // on the last state.
    try {
        getDistanceToItems();
        // A standing train is left out: switches ahead must not influence a stop at a platform.
        if (state != AIState::station_stop) SlowSpeeds();
        CheckForsignal(true);
        TrainPathFinder* p = planner();
        // The first signal pass may just have set signalStop; the platform is then not looked at,
        // so a red signal within range takes precedence. A path that is not complete is likewise
        // not searched for a platform.
        if (p && p->completion_state == PathCompletionState::full_path &&
            (state == AIState::run || state == AIState::approachingStation)) {
            checkForStation();
            CheckForsignal(false);
        }
    } catch (const std::exception& e) {
        FeatureManager::handleException(std::string("AITrainManager::CheckForTrackItems: ") + e.what());
    }
}

// ---------------------------------------------------------------- distance cache

void AITrainManager::forgetSlot(int k) {
    // The old measurements stay in stored_distance and stored_train_pos; they are not used again
    // before a new measurement overwrites them, because isSameTrack is false.
    const auto i = static_cast<std::size_t>(k);
    stored_track_item[i].reset();
    isSameTrack[i] = false;
    dist_to_trackitem[i] = kLostDistance;
}

// Measures the path distance once per item and track, then updates it from the train's movement
// along that track. An empty slot takes one round to fetch and measure and a second to settle; a
// change of track needs one more to forget first. Without a selected path the slots keep their old
// contents.
void AITrainManager::getDistanceToItems() {
    TrainPathFinder* p = planner();
    if (!p || !p->selected_path) return;
    TrainController& train = *trainController;
    for (int k : {2, 3}) {
        const auto i = static_cast<std::size_t>(k);
        // Each slot settles in at most a few rounds: measure, or forget and measure again.
        for (int round = 0; round < 4; ++round) {
            if (!stored_track_item[i]) {
                stored_track_item[i].reset(getNextIteminPath(static_cast<TrackItemType>(k)));
                isSameTrack[i] = false;
            }
            // Positions can be subtracted only on the same spline; after a change of track the
            // stored position means nothing.
            if (isSameTrack[i] && stored_train_track[i].get() == train.current_track.get()) {
                const float moved = std::fabs(stored_train_pos[i] - train.current_position);
                // For a train that is not reversed, an item measured at 180 from position 500 is
                // 150 away once the train is at 530.
                if (p->selected_path->count() > 0)
                    dist_to_trackitem[i] =
                        train.isReverse ? stored_distance[i] + moved : stored_distance[i] - moved;
                else if (!train.isReverse)
                    dist_to_trackitem[i] = stored_distance[i] + moved;
                // A negative distance means the item has been passed. The emptied slot is filled
                // with the next item on the next frame, where isSameTrack is cleared too.
                if (dist_to_trackitem[i] < 0.0f) {
                    stored_track_item[i].reset();
                    dist_to_trackitem[i] = kLostDistance;
                }
                break;
            }
            // The track has changed since the measurement: the item is dropped, and the next round
            // asks the planner for the next one.
            if (isSameTrack[i]) {
                stored_distance[i] = dist_to_trackitem[i];
                forgetSlot(k);
                continue;
            }
            if (TrackItem* item = stored_track_item[i].get()) {
                // Position and track are recorded together with the distance, as the three are
                // valid only as a set.
                stored_distance[i] = std::fabs(getDistanceToItem(item));
                stored_train_pos[i] = train.current_position;
                stored_train_track[i] = train.current_track;
                isSameTrack[i] = true;
                continue;
            }
            // The planner has no item of this kind ahead; another round would ask the same
            // question.
            break;
        }
    }
}

TrackItem* AITrainManager::getNextIteminPath(TrackItemType _type) const {
    TrainPathFinder* p = planner();
    if (!p) return nullptr;
    return p->getNextItemOfKind(_type);
}

// Returns 0 for a missing planner or item. approachAhead() excludes 0 for that reason, whereas
// signalStopAhead() accepts it, so callers must check a signal for null first.
float AITrainManager::getDistanceToItem(TrackItem* _item) const {
    TrainPathFinder* p = planner();
    if (!p || !_item) return 0.0f;
    return p->getDistanceToTrackChangeItem(_item);
}

// ---------------------------------------------------------------- switch, signal and station states

void AITrainManager::SlowSpeeds() {
    TrainController& train = *trainController;
    // Assumed until a switch is found; the branches that still see one set it back to false.
    pastTrackChanger = true;
    // A diverting switch end (its switch set to turn the train) less than 100 ahead.
    auto divertingSwitchAhead = [&] {
        if (!train.is_item_exist[0]) return false;
        TrackItem* end = train.track_item[0].get();
        ConnectingTrack* sw = end ? end->connectingTrack() : nullptr;
        // Both conditions are needed: a switch set straight, or one exactly 100 away, does not
        // slow the train.
        return sw && sw->switchTracks &&
               std::fabs(train.current_position - end->track_position) < kSwitchDistance;
    };
    if (state == AIState::approchingTrackchanger) {
        if (train.checkIfConnectingSpline()) {
            state = AIState::inTrackchanger;
            pastTrackChanger = false;
            return;
        }
        // A switch that no longer diverts the train (it was passed straight, or set back) ends the
        // slow approach; without this the train would creep on at the switch speed for ever.
        if (!divertingSwitchAhead()) state = AIState::run;
    } else if (divertingSwitchAhead()) {
        // Only run gives way to the switch approach, so a station approach or a signal stop keeps
        // its own lower or falling speeds.
        if (state == AIState::run) state = AIState::approchingTrackchanger;
        pastTrackChanger = false;
        return;
    }
    if (pastTrackChanger && state == AIState::inTrackchanger) state = AIState::run;
}

// Looks first at the next signal on the path, then, if checkOutofPath is set, at the one
// remembered in slot 3. A signal that is not red releases a waiting train; a red one nearer than
// 200 sets signalStop, which raises no event. A train at station_stop is not released here: that
// is left to ReadyToDepart().
void AITrainManager::CheckForsignal(bool checkOutofPath) {
    TrainPathFinder* p = planner();
    if (!p || !p->selected_path) {
        // Without a path there is nothing to drive on, so the train is held, again without an
        // event.
        state = AIState::station_stop;
        return;
    }
    float d = 0.0f;
    TrackItem* s = getNextIteminPath(TrackItemType::Signal);
    if (s) {
        if (!isRed(s)) {
            // The second pass of a frame changes nothing for a signal that is clear, since the
            // first has already done so.
            if (state == AIState::signalStop && checkOutofPath) {
                state = AIState::run;
                raise(AIState::run);
            }
            return;
        }
        d = getDistanceToItem(s);
    } else if (checkOutofPath && stored_track_item[3]) {
        // The path shows no signal ahead, but the cache still holds one; its state decides, and
        // its distance comes from the cache.
        if (!isRed(stored_track_item[3].get())) {
            if (state == AIState::signalStop || state == AIState::ready_to_depart) {
                state = AIState::run;
                raise(AIState::run);
            }
            return;
        }
        d = dist_to_trackitem[3];
    } else {
        if (state == AIState::signalStop || state == AIState::ready_to_depart) state = AIState::run;
        // Raised even when the state has not changed, so subscribers must cope with repeated calls
        // for the same state.
        raise(state);
        return;
    }
    // Strictly nearer than 200: red at 199 stops the train, red at 200 does not yet.
    if (signalStopAhead(d) && state != AIState::station_stop) state = AIState::signalStop;
}

void AITrainManager::checkForStation() {
    TrainController& train = *trainController;
    TrackItem* platformItem = getNextIteminPath(TrackItemType::station);
    if (!platformItem) return;
    auto* platform = platformItem->getComponent<PlatformController>();
    // Platforms of other stations or for the other direction are passed without slowing.
    if (!platform || platform->direction != train.direction || platform->station_id != train.target_station)
        return;
    const float d = getDistanceToItem(platformItem);
    if (!approachAhead(d)) return;
    if (state != AIState::station_stop && state != AIState::signalStop &&
        state != AIState::approachingStation) {
        state = AIState::approachingStation;
        raise(AIState::approachingStation);
    }
    // Arrival needs both low speed and nearness. A train in run at speed 0.5 and 40 from its
    // platform goes through approachingStation to station_stop in this one call.
    if (speed < 1.0f && d < 50.0f) {
        if (state == AIState::approachingStation) {
            // Set before the routine starts: CheckForTrackItems() then no longer calls this
            // method, so one arrival starts one re-routing.
            state = AIState::station_stop;
            raise(AIState::station_stop);
            engine::log::debug("computer train " + object().name + " arrived at " + platformItem->name());
            startRoutine(ReRouteNew(), "AITrainManager.ReRouteNew");
        }
        speed = 0.0f;
    }
}

// ---------------------------------------------------------------- speeds

void AITrainManager::ApplySpeeds() {
    TrainController& train = *trainController;
    const float dt = engine::Time::deltaTime();
    // While the trip is ending, the state table is bypassed and the rate already in braking_factor
    // is used, for instance one given by setBraking().
    if (TripEndHook::isStopping()) {
        if (speed > 0.0f) speed -= braking_factor * dt;
    } else {
        braking_factor = 2.0f;
        TrainPathFinder* p = planner();
        // Measured directly on the path, not taken from the cache; 0 stands for no such item.
        const float dStation = p ? getDistanceToItem(getNextIteminPath(TrackItemType::station)) : 0.0f;
        const float dSignal = p ? getDistanceToItem(getNextIteminPath(TrackItemType::Signal)) : 0.0f;
        const SpeedChoice choice = chooseSpeed(state, speed, dStation, dSignal, soundActive);
        if (choice.target_speed >= 0) target_speed = choice.target_speed;
        braking_factor = choice.braking_factor;
        if (speed > static_cast<float>(target_speed)) {
            speed -= braking_factor * dt;
            if (TrainSoundManager* sound = trainSound.get()) sound->braking = 0.2f;
            // Subtracting a step can miss zero or go below it, so the last bit is cut off, but
            // only in the states meant to end in a stand.
            if ((state == AIState::station_stop || state == AIState::signalStop) && speed < 1.0f)
                speed = 0.0f;
        } else {
            if (TrainSoundManager* sound = trainSound.get()) sound->braking = 0.0f;
            if (speed < static_cast<float>(target_speed)) {
                // Gains 3 per second, about 33 seconds from standstill to 100. The braking factor
                // reads 0 meanwhile.
                speed += 3.0f * dt;
                braking_factor = 0.0f;
            }
        }
    }
    // The driver's speed has no sign; direction is added here. 100 becomes 14 forwards and -14
    // backwards.
    train.current_speed =
        train.direction == Direction::forward ? speed * kTrackUnitsPerSpeed : -speed * kTrackUnitsPerSpeed;
}

// A target of -1 asks for a full stop: speed 50 over 100 gives 6. Any other target gives 4.
// ApplySpeeds() overwrites the value on its next call unless the trip is ending.
void AITrainManager::setBraking(std::int32_t target_distance, std::int32_t target_speed_) {
    braking_factor =
        target_speed_ == -1 ? speed * 12.0f / static_cast<float>(std::max(2, target_distance)) : 4.0f;
}

// ---------------------------------------------------------------- re-routing at a stop

engine::Routine AITrainManager::ReRouteNew() {
    engine::Ref<AITrainManager> self(this);
    AITrainAssistant* assistant = aiTrainAssistant.get();
    TrainController* train = trainController.get();
    if (!assistant || !train) co_return;
    engine::Ref<AITrainAssistant> assistantRef(assistant);
    engine::Ref<TrainController> trainRef(train);
    leaveStop(*assistant, *train);
    co_await engine::nextFrame();
    co_await engine::seconds(1.0f);
    if (!self || !assistantRef || !trainRef) co_return;
    refillStops(*assistant);
    assistant->stationState = StationState::no_deadlock;
    // A plan with no station at all keeps the train held at its platform.
    while (assistant->stopInfos.empty()) {
        co_await engine::seconds(1.0f);
        if (!self || !assistantRef || !trainRef) co_return;
    }
    TrackManager* registry = nullptr;
    // Asked again each second; until the registry finds a platform for the next stop, the old
    // target and path stay in place.
    while (!(registry = nextStopRegistry(*assistant, *train))) {
        co_await engine::seconds(1.0f);
        if (!self || !assistantRef || !trainRef) co_return;
    }
    headForNextStop(*assistant, *train, *registry);
    co_await engine::nextFrame();
    if (!self || !trainRef) co_return;
    if (TrackManager* r = TrackChangeTechController::trackManager.get()) r->refreshAllTrains(nullptr);
}

// Must run while the old path and target still stand, since both are read here.
void AITrainManager::leaveStop(AITrainAssistant& assistant, TrainController& train) {
    TrainPathFinder* p = planner();
    // nextStopRegistry() takes the departure platform from this item; with no path it is null and
    // no platform can be found from it.
    assistant.lastTrackItem.reset(p && p->selected_path && p->selected_path->count() > 0
                                      ? p->selected_path->itemAt(p->selected_path->count() - 1)
                                      : nullptr);
    assistant.departTimerRoutine =
        assistant.startRoutine(assistant.DepartTimer(), "AITrainAssistant.DepartTimer");
    assistant.currentStation = train.target_station;
    if (!assistant.stopInfos.empty()) {
        StopInfo current;
        // expressSkip is not carried over and stays false in the copy.
        current.stopId = assistant.stopInfos.front().stopId;
        current.skipIfNoPlayer = assistant.stopInfos.front().skipIfNoPlayer;
        assistant.currentStopInfo = current;
        assistant.stopInfos.erase(assistant.stopInfos.begin());
    }
}

// An empty plan takes the projected stops if there are some stored, otherwise a new local plan. A
// plan whose next stop is marked skipIfNoPlayer is replaced by a local one, even if later stops
// are not marked.
void AITrainManager::refillStops(AITrainAssistant& assistant) {
    auto replanLocal = [&] {
        assistant.stopInfos_projected.reset();
        assistant.aiTrainType = AITrainType::local;
        assistant.AssignStops(false);
    };
    if (assistant.stopInfos.empty()) {
        if (assistant.stopInfos_projected) {
            std::vector<StopInfo> projected = *assistant.stopInfos_projected;
            // Cleared before use so that the same projection is not appended a second time when
            // the plan next runs out.
            assistant.stopInfos_projected.reset();
            assistant.stopInfos.insert(assistant.stopInfos.end(), projected.begin(), projected.end());
        } else {
            replanLocal();
        }
    } else if (assistant.stopInfos.front().skipIfNoPlayer) {
        replanLocal();
    }
}

TrackManager* AITrainManager::nextStopRegistry(const AITrainAssistant& assistant,
                                               const TrainController& train) {
    TrackManager* registry = TrackChangeTechController::trackManager.get();
    const auto* platform =
        assistant.lastTrackItem ? assistant.lastTrackItem->getComponent<PlatformController>() : nullptr;
    // target_station is still the stop just reached, so this asks for the link from there, and
    // from that platform, to the first planned stop.
    if (registry && platform && !assistant.stopInfos.empty() &&
        registry->getStation(train.target_station, assistant.stopInfos[0].stopId, platform->platform_id))
        return registry;
    return nullptr;
}

// Needs a non-empty plan and currentStation as set by leaveStop().
void AITrainManager::headForNextStop(AITrainAssistant& assistant, TrainController& train,
                                     TrackManager& registry) {
    // Saved before the next line overwrites the target.
    assistant.comingFromId = train.target_station;
    train.target_station = assistant.stopInfos[0].stopId;
    assistant.stationState = StationState::target_assigned;
    MapDirection m;
    if (Routeinfo* routes = AITrainAssistant::routeMap())
        m = routes->getMapDirection(assistant.currentStation, train.target_station);
    // Compares how the train arrived with how it must leave, so it has to come before mapDirection
    // is replaced. Differing directions swap the train, unless it is already marked as reversed.
    if (train.mapDirection.reach_Direction != m.leave_Direction && !train.isReverse) {
        if (TrainManager* builder = Game::trainManager.get()) builder->SwappingTrainOnepoint(train.ownItem());
    }
    train.mapDirection = m;
    // The remembered platform and signal belong to the old path and would give false distances on
    // the new one.
    forgetSlot(2);
    forgetSlot(3);
    TrainPathFinder* p = planner();
    if (p && (p->completion_state == PathCompletionState::full_path || p->selected_path)) {
        // The old path's reservations are given up before the train drops its list of items ahead.
        registry.unsubscribeAll(&train);
        train.FlushNextTrackItems();
    }
}

// Puts the train in run whatever its state was. If a red signal is within range, the next signal
// check turns that into signalStop.
void AITrainManager::ReadyToDepart() {
    if (const TrainController* train = trainController.get())
        engine::log::debug("computer train " + object().name + " departs for station " +
                           std::to_string(train->target_station));
    if (state == AIState::station_stop) state = AIState::ready_to_depart;
    state = AIState::run;
    raise(AIState::run);
}

// ---------------------------------------------------------------- start-up

engine::Routine AITrainManager::Init() {
    engine::Ref<AITrainManager> self(this);
    soundActive = true;
    // The vehicle records come with the build; a vehicle without its record (content that lacks
    // it) leaves the train without sound rather than without a driver.
    auto* data = getComponent<TrainData>();
    // Vehicle data may arrive some frames after the driver; the wait is bounded at roughly 300
    // frames.
    for (int waited = 0; !data || data->TrainPattern.empty(); ++waited) {
        co_await engine::nextFrame();
        if (!self) co_return;
        data = getComponent<TrainData>();
        if (waited > 300) break;
    }
    if (CompartmentData* first =
            data && !data->TrainPattern.empty() ? data->TrainPattern[0].get() : nullptr) {
        // The record's explicit sound reference takes precedence over a SoundData on the same
        // object.
        SoundData* sound = first->soundData ? first->soundData.get() : first->getComponent<SoundData>();
        if (sound) trainSound = sound->TrainSound;
        soundManager = trainSound;
        TrainSoundManager::initTrain(trainSound.get(), *data);
    } else {
        engine::log::debug("computer train " + object().name +
                           " has no vehicle records: it runs without sound");
    }
    // The TrainController must sit on this same object by now, as it is used straight away.
    trainController.reset(getComponent<TrainController>());
    Realignning_pos.clear();
    // The spacing is measured into the cleared list before the loop starts, because the loop
    // re-spaces the coaches from that list.
    RetakingAITrainPosition(trainController->ownItem());
    reassingLoop_ = startRoutine(ReassingLoop(), "AITrainManager.ReassingLoop");
    // Connected last: states raised before this point do not reach the assistant.
    if (AITrainAssistant* assistant = aiTrainAssistant.get())
        stateChangedEvent_.subscribe(assistant, [assistant](AIState s) { assistant->AITrainStateFunc(s); });
}

void AITrainManager::onDestroy() {
    if (stateChangedEvent_.hasSubscribers()) stateChangedEvent_.clear();
}

// ---------------------------------------------------------------- coach re-spacing

TrackItem* AITrainManager::RetakingAITrainPosition(TrackItem* player) {
    return TrainSpacing::measure(player, Realignning_pos);
}

engine::Routine AITrainManager::ReassingLoop() {
    engine::Ref<AITrainManager> self(this);
    co_await engine::nextFrame();
    for (;;) {
        co_await engine::frames(3);
        if (!self) co_return;
        TrainController* train = trainController.get();
        // No re-spacing while the train is on a connecting spline. The wait at the top of the loop
        // makes it harmless to continue here.
        if (!train || train->checkIfConnectingSpline()) continue;
        ReassigningPosition(train->ownItem());
    }
}

TrackItem* AITrainManager::ReassigningPosition(TrackItem* _player) {
    TrainController* train = trainController.get();
    // Backward travel turns the sign of the spacing; without a train, forward is assumed.
    const float sign = train && train->direction == Direction::backward ? -1.0f : 1.0f;
    return TrainSpacing::respace(_player, Realignning_pos, sign);
}

// ---------------------------------------------------------------- sound and detail

void AITrainManager::soundActiveFunc(bool _active) {
    // Without a sound manager the flag does not change either, so such a train keeps running in
    // full detail.
    if (!soundManager || _active == soundActive) return;
    TrainSoundManager* manager = soundManager.get();
    if (_active) {
        if (!manager->isActiveAndEnabled()) {
            manager->object().setActive(true);
            for (const auto& coach : manager->compartments)
                if (engine::Object* o = coach.get())
                    if (auto* data = o->getComponent<SoundData>(); data && data->CompartmentSound)
                        data->CompartmentSound->object().setActive(true);
        }
        if (manager->TrainSoundstart == 1)
            manager->startRoutine(manager->refreshSoundManagers(), "TrainSoundManager.refreshSoundManagers");
        // The horn waits five seconds and then tests soundActive, so it stays silent if the train
        // has gone far away by then.
        startRoutine(hornRoutine(), "AITrainManager.horn");
    } else {
        // Running sound routines are ended before the objects they belong to are switched off.
        manager->stopAllRoutines();
        manager->object().setActive(false);
        for (const auto& coach : manager->compartments)
            if (engine::Object* o = coach.get())
                if (auto* data = o->getComponent<SoundData>(); data && data->CompartmentSound)
                    data->CompartmentSound->object().setActive(false);
    }
    soundActive = _active;
}

engine::Routine AITrainManager::hornRoutine() {
    co_await engine::seconds(5.0f);
    soundHorn();
    co_await engine::nextFrame();
}

void AITrainManager::soundHorn() {
    if (!soundActive || !trainSound) return;
    // Counted only after the check, so calls for a distant or soundless train leave the number
    // unchanged.
    ++hornsSounded_;
    trainSound->AIsoundHorn();
}
