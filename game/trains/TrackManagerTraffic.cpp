/*
 * Walks the trains, tracks and platforms to keep reservations, paths and driver activity in step.
 * Releasing a train completely also requests the re-planning pass, a routine spread over many
 * frames that isRefreshing limits to one at a time. The station query supplies the trains that the
 * deadlock check weighs against the platform count. The proximity step switches drivers by their
 * distance from the camera, and the skip moves a train close to the end of its path after a
 * lighter release that keeps the path.
 */
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/core/Routeinfo.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/AITrainAssistant.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"

// The track registry's duties over its trains (the re-planning pass, releases, deadlock checks,
// proximity and skipping): they step the trains, so they are built with them. The registry's own
// start reaches the proximity routine through TrafficHook, which TrainManager::registerTypes sets.

// ---------------------------------------------------------------- re-planning pass

void TrackManager::refreshAllTrains(TrackItem* except) {
    // A request made during a running pass is dropped, not queued, and its exception is lost with
    // it. The flag is set before the routine is started, so two calls in one frame start only one
    // pass.
    if (isRefreshing) return;
    isRefreshing = true;
    refresh = startRoutine(refreshTrains(except), "TrackManager.refreshTrains");
}

namespace {
// Null when there is no train, no planner, or a planner that offers no path finder; callers need
// just one test.
TrainPathFinder* plannerOf(TrainController* train) {
    TrainPlanner* planner = train ? train->planner() : nullptr;
    return planner ? planner->asPathFinder() : nullptr;
}

// Calls visit(item) for every item of every track. Each track's list is copied first: what visit
// sets off (a signal's reaction to a release, say) must not disturb the walk.
template <class Visit>
void forEachItem(const std::vector<engine::Ref<TrackType>>& tracks, Visit visit) {
    for (const auto& t : tracks) {
        TrackType* track = t.get();
        if (!track) continue;
        std::vector<engine::Ref<TrackItem>> items = track->track_items;
        for (const auto& r : items)
            if (TrackItem* item = r.get()) visit(*item);
    }
}
}  // namespace

engine::Routine TrackManager::refreshTrains(TrackItem* except) {
    // The pointer becomes a Ref before the first wait, because the item may be gone by the time
    // the second loop compares it. In that case no train is excepted.
    engine::Ref<TrackItem> excepted(except);
    const bool hasExcept = except != nullptr;
    isRefreshing = true;
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    // Signals first: every aspect is up to date before a new search starts.
    for (std::size_t k = 0; k < train_list.size(); ++k) {
        if (TrainPathFinder* planner = plannerOf(train_list[k].get())) {
            if (planner->selected_path) {
                // A failure is logged and the pass goes on with the next train. An exception
                // leaving the routine would end it before isRefreshing is cleared, and
                // refreshAllTrains returns at once while that flag is set.
                try {
                    planner->refreshPath();
                } catch (const std::exception& e) {
                    engine::log::error(std::string("refreshPath failed in the re-planning pass: ") +
                                       e.what());
                }
            } else {
                planner->setNextSignalToRed(false);
            }
        }
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
    // Here and in the loop above, the list is walked by index with its size read anew each round,
    // since it may change during the waits; an iterator might not survive that.
    for (std::size_t k = 0; k < train_list.size(); ++k) {
        TrainController* train = train_list[k].get();
        TrainPathFinder* planner = plannerOf(train);
        const bool isExcepted = hasExcept && excepted && train && train->ownItem() == excepted.get();
        if (planner && !isExcepted) {
            if (!planner->selected_path) {
                // A train without a path gets a search only from not_refreshed. In another state
                // it is just marked needs_refresh, so a pass does not start a second search for a
                // train served by an earlier one unless its state has been set back.
                if (planner->refreshState == RefreshState::not_refreshed) {
                    planner->startRoutine(planner->findAllPaths(), "TrainPathFinder.findAllPaths");
                    planner->refreshState = RefreshState::recently_refreshed;
                } else {
                    planner->refreshState = RefreshState::needs_refresh;
                }
            } else if (planner->completion_state == PathCompletionState::half_path &&
                       train->trainType == TrainType::superfast) {
                // A train that has a path normally keeps it. A superfast one with only half a path
                // is searched for again, whatever its refreshState.
                engine::log::debug(std::string(engine::enumName(train->trainType)));
                planner->startRoutine(planner->findAllPaths(), "TrainPathFinder.findAllPaths");
            }
        }
        // The wait follows every list entry, searched or not, so 10 trains take at least 10 times
        // kSearchSpacing.
        co_await engine::seconds(kSearchSpacing);
    }
    refresh = {};
    isRefreshing = false;
    co_await engine::nextFrame();
}

// Starts its searches within one call, without the spacing and the refreshState rule of the
// re-planning pass. Trains are found through the tracks' item lists, so one on a connecting track,
// whose item was taken off its list on entering, is not reached.
void TrackManager::FindPathForTrains() {
    forEachItem(tracks, [](TrackItem& item) {
        if (item.trackItemType != TrackItemType::Train) return;
        TrainPathFinder* planner = plannerOf(item.getComponent<TrainController>());
        if (planner && !planner->selected_path)
            planner->startRoutine(planner->findAllPaths(), "TrainPathFinder.findAllPaths");
    });
}

// ---------------------------------------------------------------- releasing a train

void TrackManager::releaseReservations(TrackItem* own, bool skipCoaches) {
    // Each listed item other than a train's is asked to drop the subscription, whether or not it
    // holds one, so no record of the train's reservations is needed. With skipCoaches the coach
    // points keep theirs.
    forEachItem(tracks, [&](TrackItem& item) {
        if (item.trackItemType == TrackItemType::Train) return;
        if (skipCoaches && item.trackItemType == TrackItemType::Compartment) return;
        item.removeSubscription(own, nullptr);
    });
}

void TrackManager::unsubscribeAll(TrainController* train) {
    if (!train) return;
    releaseReservations(train->ownItem(), false);
    if (TrainPathFinder* planner = plannerOf(train)) {
        planner->setNextSignalToRed(false);
        planner->completion_state = PathCompletionState::no_path;
        // Without a path the train qualifies for a new search in the pass requested below; with a
        // complete one the pass would only refresh it.
        planner->selected_path.reset();
        planner->status = PathFinderStatus::idle;
    }
    refreshAllTrains(nullptr);
}

// Leaves the planner's path and the coach points' subscriptions alone and requests no pass.
// SkipTrackITemRoutine relies on this while it moves the train along the path it already has.
void TrackManager::unsubscribeAllButLast(TrainController* train) {
    if (!train) return;
    releaseReservations(train->ownItem(), true);
    if (TrainPathFinder* planner = plannerOf(train)) planner->setNextSignalToRed(false);
}

// ---------------------------------------------------------------- trains of a station, deadlock

std::vector<TrainController*> TrackManager::getAllTrainsInStation(int stationId, bool /*flag*/) const {
    // Candidates come from two sources: the stop points of the station, each giving at most one
    // train, and computer-driven trains that target the station with a stationState beyond
    // no_deadlock. The last loop then filters both together.
    std::vector<TrainController*> found;
    for (const auto& p : platforms) {
        PlatformController* platform = p.get();
        if (!platform || platform->station_id != stationId) continue;
        TrackItem* item = platform->getComponent<TrackItem>();
        if (!item) continue;
        TrainController* train = nullptr;
        const TrackItem* lower = item->adjacent_track_items[0].get();
        const TrackItem* upper = item->adjacent_track_items[1].get();
        // A reservation goes before presence: the first subscriber is taken if there is one, and a
        // neighbouring train point is considered only without subscriptions.
        if (item->getSubscribedNumber() > 0) {
            if (TrackItem* first = item->getSubscribedItem(0)) train = first->getTrainController();
        } else if (lower) {
            if (lower->isTrainPoint()) train = lower->getTrainController();
        } else if (upper && upper->isTrainPoint()) {
            train = upper->getTrainController();
        }
        if (train) found.push_back(train);
    }
    for (const auto& t : train_list) {
        TrainController* train = t.get();
        if (!train || train->isPlayer || train->target_station != stationId) continue;
        auto* assistant = train->getComponent<AITrainAssistant>();
        if (assistant && assistant->stationState > StationState::no_deadlock) found.push_back(train);
    }
    std::vector<TrainController*> out;
    for (TrainController* train : found) {
        // The same train can turn up at two stop points, or at a stop point and again by its
        // target. Counted twice, it would lower the number of free platforms in checkDeadLock.
        if (std::find(out.begin(), out.end(), train) != out.end()) continue;
        // checkDeadLock uses the assistant of each returned train without a null test, so trains
        // without one must not get through.
        if (!train->getComponent<AITrainAssistant>()) continue;
        out.push_back(train);
    }
    return out;
}

// True means that the train may go ahead, with the reason added to its assistant's log; false
// means deadlocked, or that no train was given.
bool TrackManager::checkDeadLock(TrainController* train, int stationId) const {
    if (!train) return false;
    auto* assistant = train->getComponent<AITrainAssistant>();
    auto addLog = [&](const std::string& s) {
        if (assistant) assistant->AddLogString(s);
    };
    const std::vector<TrainController*> inStation = getAllTrainsInStation(stationId, false);
    int stopPoints = 0;
    for (const auto& p : platforms)
        if (const PlatformController* platform = p.get(); platform && platform->station_id == stationId)
            ++stopPoints;
    // Two stop points make one platform: 6 give 3, and with 2 trains in the station 1 is free, so
    // the directions decide. With none free, or a negative count, the result is false.
    const int platformCount = stopPoints / 2;
    const int freePlatforms = platformCount - static_cast<int>(inStation.size());
    if (train->isLog)
        engine::log::debug("no of platforms:" + std::to_string(platformCount) + "  train direction:" +
                           train->mapDirection.ToString() + " target station:" + std::to_string(stationId));
    if (freePlatforms >= 2) {
        addLog("DEADLOCK: more than 1 platform free");
        return true;
    }
    if (freePlatforms == 1) {
        Routeinfo* routes = AITrainAssistant::routeMap();
        if (routes && routes->checkIfEndStation(stationId)) {
            addLog("DEADLOCK: to end station");
            return true;
        }
        // Without route data the comparison direction falls back to backward.
        const Direction reach =
            routes ? routes->getMapDirection(train->target_station, stationId).reach_Direction
                   : Direction::backward;
        for (TrainController* other : inStation) {
            auto* otherAssistant = other->getComponent<AITrainAssistant>();
            const StationState phase = otherAssistant->stationState;
            Direction d;
            // Which direction of the other train counts depends on its phase. From path_found on
            // it is the reach direction while this station is still its target, otherwise the
            // leave direction; at target_assigned it is the leave direction, and in the remaining
            // phases the reach direction. One train that differs from `reach` is enough for true.
            if (phase >= StationState::path_found)
                d = other->target_station == stationId ? other->mapDirection.reach_Direction
                                                       : other->mapDirection.leave_Direction;
            else if (phase == StationState::target_assigned)
                d = other->mapDirection.leave_Direction;
            else
                d = other->mapDirection.reach_Direction;
            if (d != reach) {
                addLog("DEADLOCK: opposite direction :" + other->object().name);
                return true;
            }
        }
    }
    if (train->isLog) engine::log::debug("deadlocked");
    return false;
}

// ---------------------------------------------------------------- proximity

namespace {
void proximityStep(const std::vector<engine::Ref<TrainController>>& trains, const engine::Camera* camera) {
    // Without a camera there is no distance to judge by, so the drivers keep their state.
    if (!camera) return;
    const glm::vec3 eye = camera->transform().position();
    for (std::size_t k = 0; k < trains.size(); ++k) {
        TrainController* train = trains[k].get();
        if (!train || train->isPlayer) continue;
        auto* driver = train->getComponent<AITrainManager>();
        if (!driver) continue;
        const float distance = glm::length(train->transform().position() - eye);
        // soundActiveFunc is called only on a change of side, and a train at exactly
        // kProximityDistance keeps its state. The flag matters beyond sound: PhysicalPosition
        // parks the bodies of a train whose driver is inactive.
        if (driver->soundActive && distance > TrackManager::kProximityDistance)
            driver->soundActiveFunc(false);
        else if (!driver->soundActive && distance < TrackManager::kProximityDistance)
            driver->soundActiveFunc(true);
    }
}
}  // namespace

engine::Routine TrackManager::checkProximity() {
    // The first step comes only after a full interval; checkProximityImmediate serves callers that
    // cannot wait. The camera is looked up anew in each round, so a change of main camera is
    // followed.
    co_await engine::seconds(kProximityInterval);
    for (;;) {
        proximityStep(train_list, engine::Camera::mainOf(world()));
        co_await engine::seconds(kProximityInterval);
    }
}

void TrackManager::checkProximityImmediate() {
    proximityStep(train_list, engine::Camera::mainOf(world()));
}

// ---------------------------------------------------------------- skip

void TrackManager::SkipTrackItemForSingleTrain(TrainController* train) {
    if (train) startRoutine(SkipTrackITemRoutine(train), "TrackManager.SkipTrackITemRoutine");
}

engine::Routine TrackManager::SkipTrackITemRoutine(TrainController* trainIn) {
    engine::Ref<TrainController> ref(trainIn);
    // The work sits in a lambda called on the spot, so that its early returns leave only the
    // lambda and the routine still reaches its co_await.
    [&] {
        TrainController* train = ref.get();
        if (!train || train->checkIfConnectingSpline()) return;
        TrainPathFinder* planner = plannerOf(train);
        // The minimum of 6 items also guarantees that the last two, read below, exist.
        if (!planner || !planner->selected_path || planner->selected_path->count() < 6) {
            if (train->isLog) engine::log::debug("too near to skip");
            return;
        }
        auto* assistant = train->getComponent<AITrainAssistant>();
        auto* driver = train->getComponent<AITrainManager>();
        if (assistant) assistant->AddLogString("skip");
        const int n = planner->selected_path->count();
        // In a path of 8 items these are indices 6 and 7. The train is set down just beyond the
        // first of them, with the last one still ahead.
        TrackItem* q = planner->selected_path->itemAt(n - 2);
        TrackItem* s = planner->selected_path->itemAt(n - 1);
        if (!q || !s) return;
        auto* platform = s->getComponent<PlatformController>();
        // The stop's platform decides the direction of travel; if the last item has none, the
        // train keeps its own.
        const Direction d = platform ? platform->direction : train->direction;
        engine::Ref<engine::Spline> spline = q->connected_track;
        planner->skipPathCalled();
        unsubscribeAllButLast(train);
        TrackItem* own = train->ownItem();
        // The item leaves its old track's list before its track and position change, and joins the
        // new list only once both are set, because these lists are ordered by position.
        if (TrackType* current = TrackType::of(train->current_track.get())) current->removeItem(own);
        train->current_track = spline;
        if (auto* controller = train->mysplinewalkerdistance.get()) controller->setSpline(spline.get());
        own->connected_track = spline;
        // Two units past the item in the direction of travel, so that it already lies behind: an
        // item at 500 gives 502 forward and 498 backward.
        const float position = q->track_position + (d == Direction::forward ? 2.0f : -2.0f);
        train->current_position = position;
        if (auto* controller = train->mysplinewalkerdistance.get()) controller->setPosition(position);
        own->track_position = position;
        if (driver) {
            driver->state = AIState::approachingStation;
            // The cast drops the fraction, so a speed of 13.9 gives a target of 13.
            driver->target_speed = static_cast<std::int32_t>(train->current_speed);
        }
        if (TrackType* target = TrackType::of(spline.get())) target->AddTrackItem(own);
        if (train->direction != d) train->changeDirection(true);
        // The coaches are laid out from the locomotive's new position, track and direction, so
        // this follows the move and the turn. A train with nothing in this slot has no coaches to
        // place.
        if (TrackItem* first = train->connected_items[1].get())
            SetCompartmentPosition(TrainPoint::of(first), position, spline.get(), d);
        // Ends the approachingStation state held during the move; after a skip the driver is in
        // run.
        if (driver) driver->state = AIState::run;
        if (assistant) assistant->stationState = StationState::cruising;
        // The flush precedes the update so that the update does not work with items noted at the
        // old place.
        train->FlushNextTrackItems();
        train->MyUpdate(true);
    }();
    co_await engine::nextFrame();
}
