/*
 * Moves the locomotive point of a train one frame at a time and pulls its coach points along. A
 * frame first sets the speed and, on a connecting track, tests for its end; it then handles the
 * items found ahead in the previous frame that are now passed, searches for the next ones, and
 * only then lets the spline controller travel. The distance travelled goes down the chain of coach
 * points. The item slots, current_position and track_change_offset are shared by these steps, so
 * their order matters. Switch and direction changes are delegated to the functions in the trains
 * namespace.
 */
#include "game/trains/TrainController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "game/cab/PlayerWheelHook.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/PassedItems.h"
#include "game/trains/PointMotion.h"
#include "game/trains/TrackIndex.h"

namespace {
TrackManager* registry() {
    return TrackChangeTechController::trackManager.get();
}
}  // namespace

// ---------------------------------------------------------------- start

void TrainController::start() {
    startRoutine(startSteps(), "TrainController.start");
}

engine::Routine TrainController::startSteps() {
    is_item_exist.fill(false);
    if (auto* controller = getComponent<engine::SplineController>()) {
        mysplinewalkerdistance.reset(controller);
        current_track.reset(controller->spline());
    }
    engine::Component* planner = TrainPlanner::attach(object());
    pathFinder.reset(planner);
    planner_ = dynamic_cast<TrainPlanner*>(planner);
    initCompartments();
    // The planner is attached and the coach points know their train before the registry receives
    // it, so AddTrain gets a train that is already set up.
    if (TrackManager* manager = registry()) manager->AddTrain(this);
    co_await engine::nextFrame();
    SetDirection(direction, false);
}

// The raw planner_ is only handed out while the pathFinder reference still finds a live component;
// the reference guards the pointer, so both must be set together.
TrainPlanner* TrainController::planner() const {
    engine::Component* c = pathFinder.get();
    if (!c || c->isDestroyed()) return nullptr;
    return planner_;
}

CompartmentController* TrainController::firstCoach() const {
    TrackItem* item = connected_items[1].get();
    return item && item->trackItemType == TrackItemType::Compartment
               ? item->getComponent<CompartmentController>()
               : nullptr;
}

// ---------------------------------------------------------------- frame step

void TrainController::MyUpdate(bool active) {
    // Without a track the frame only tries to pick one up from the spline controller; driving
    // starts with the next call.
    if (!current_track) {
        try {
            engine::SplineController* controller = mysplinewalkerdistance.get();
            if (!controller) {
                controller = getComponent<engine::SplineController>();
                mysplinewalkerdistance.reset(controller);
            }
            current_track.reset(controller ? controller->spline() : nullptr);
        } catch (const std::exception& e) {
            engine::log::debug(e.what());
        }
        return;
    }
    try {
        engine::SplineController& controller = *mysplinewalkerdistance;
        current_position = controller.position();
        Drive();
        // The slots still hold what detectNextTrackItems found last frame. Searching first would
        // refill them with items ahead, and the ones just passed would be lost.
        reactToTrackItems();
        detectNextTrackItems();
        // Taken after Drive, which may have put the point on another track: diff then holds only
        // the travel of refresh, not the jump between the positions of two tracks.
        prev_value = controller.position();
        controller.refresh();
        diff = controller.position() - prev_value;
        if (TrackItem* coach = connected_items[1].get()) moveConnectedItems(coach, active, diff);
    } catch (const std::exception& e) {
        engine::log::debug(std::string("Exception in Train Controller") + e.what());
    }
}

void TrainController::Drive() {
    engine::SplineController& controller = *mysplinewalkerdistance;
    controller.setSpeed(current_speed);
    if (!is_connecting_spline) return;
    controller.setSpeed(std::fabs(current_speed));
    // The signed speed: a point running backward on its main track always gets the smallest margin.
    clamped_ofset = std::clamp(current_speed / 4.5f, 0.75f, 2.0f);
    const float length = current_track->length();
    if (connecting_spline_direction == Direction::forward) {
        // The point leaves within the margin before the end. At speed 9 the margin is 2.0, so on a
        // connecting track of length 40 it can leave at 38.5 with an offset of -1.5, and
        // changedTrack sets it down 1.5 short of the exit item.
        if (current_position >= length - clamped_ofset) {
            track_change_offset = current_position - length;
            changedTrack(Direction::forward);
        }
    } else {
        controller.setSpeed(-std::fabs(current_speed));
        if (current_position <= clamped_ofset) {
            track_change_offset = -current_position;
            changedTrack(Direction::backward);
        }
    }
}

// Every fixed item passed in this frame's travel is handled, in the order of travel, until a switch
// end takes the point onto its connecting track (the items beyond it are not on the point's way).
void TrainController::reactToTrackItems() {
    if (is_connecting_spline) return;
    TrackItem* first = nullptr;
    for (int k = 0; k < kKinds; ++k) {
        TrackItem* item = is_item_exist[k] ? track_item[k].get() : nullptr;
        // A slot filled before the point changed track can name an item of the old track, whose
        // position means nothing on this one.
        if (!item || item->connected_track.get() != current_track.get()) continue;
        if (trains::isPassed(current_position, *item, direction))
            first = trains::nearer(first, item, direction);
    }
    if (!first) return;
    bool entered = false;
    for (TrackItem* item : trains::passedItemsFrom(first, current_position, direction, true)) {
        handlePassedItem(item, entered);
        if (entered) break;
    }
}

// The overshoot is positive in both directions: an item at 100 gives 2.3 for a forward point at
// 102.3 and for a backward one at 97.7. The point's own item takes the new position before it is
// added to the registry again.
void TrainController::handlePassedItem(TrackItem* item, bool& entered) {
    track_change_offset = direction == Direction::forward ? current_position - item->track_position
                                                          : item->track_position - current_position;
    TrackItem* own = ownItem();
    if (own) {
        own->track_position = current_position;
        if (TrackManager* manager = registry()) {
            manager->removeTrackItem(own, item);
            manager->AddTrackItem(own);
        }
    }
    switch (item->trackItemType) {
        case TrackItemType::trackchange:
            entered = changeTrack(item);
            // Only a train running unreversed with coaches defers to reportSwitchEnd; otherwise
            // the crossing goes to the planner at once. The return below keeps a switch end from
            // being reported a second time by the last line.
            if (isReverse || !connected_items[1]) {
                if (TrainPlanner* p = planner()) p->track_item_crossed(item, own, false);
            } else {
                reportSwitchEnd(item);
            }
            return;
        case TrackItemType::Signal:
            trainSignalCrossed.raise(item);
            break;
        default:
            break;
    }
    if (TrainPlanner* p = planner()) p->track_item_crossed(item, own, false);
}

// A switch end passed by a train with coaches: marked crossed, released by the last coach point.
void TrainController::reportSwitchEnd(TrackItem* end) {
    if (TrainPlanner* p = planner()) {
        p->itemCrossed(end);
        p->trackItemCrossedEvent().raise(end);
    }
}

// The nearest item of each kind that the point has not passed yet, on its main track (found in the
// track's index rather than by scanning the whole list). An item the point stands exactly on counts
// as ahead (it is passed once the point is beyond it), so that no item slips between two frames.
void TrainController::detectNextTrackItems() {
    iterations.fill(0);
    is_front = false;
    for (int k = 0; k < kKinds; ++k) {
        track_item[k].reset();
        is_item_exist[k] = false;
    }
    TrackManager* manager = registry();
    // On a connecting track the slots stay empty, since the registry's items are looked up by main
    // track.
    if (!manager || is_connecting_spline) return;
    TrackType* track = manager->trackOf(current_track.get());
    if (!track) return;
    const TrackIndex::Track& index = TrackIndex::current().lookup(*track);
    for (int k = 0; k < kKinds; ++k) {
        TrackItem* item = TrackIndex::nearest(index.byKind[static_cast<std::size_t>(k)], current_position,
                                              direction, &iterations[k]);
        if (!item) continue;
        track_item[k].reset(item);
        is_item_exist[k] = true;
        is_front = true;
    }
}

// Walks the links from coach point to coach point until a link is empty or names something other
// than a coach. Each gets the locomotive's speed and its travelled distance for this frame.
void TrainController::moveConnectedItems(TrackItem* connectedItem, bool active, float stepDiff) {
    for (TrackItem* item = connectedItem; item && item->trackItemType == TrackItemType::Compartment;) {
        auto* coach = item->getComponent<CompartmentController>();
        if (!coach) break;
        coach->Drive(current_speed);
        coach->MyUpdate(active, stepDiff);
        item = coach->connected_items[1].get();
    }
}

// ---------------------------------------------------------------- switches

bool TrainController::changeTrack(TrackItem* _ti) {
    return trains::enterConnectingTrack(*this, *_ti, track_change_offset);
}

void TrainController::changedTrack(Direction _d) {
    ConnectingTrack& sw = *connectingTrack;
    const int end = slotOf(_d);  // forward leaves at end 1, backward at end 0
    TrackItem& exit = *sw.connectedTrackItems[end];
    engine::SplineController& controller = *mysplinewalkerdistance;

    current_track = exit.connected_track;
    controller.setSpline(exit.connected_track.get());
    // Measured with the direction held on the connecting track, before any swap.
    controller.setPosition(direction == Direction::forward ? exit.track_position + track_change_offset
                                                           : exit.track_position - track_change_offset);
    current_position = controller.position();
    // Direction and speed turn together: the point rolls on the same way, while its new main track
    // counts positions the other way round.
    if (sw.isSwappedDirection) {
        SetDirection(opposite(direction), false);
        current_speed = -current_speed;
    } else {
        SetDirection(direction, false);
    }
    // Since refresh moves the point by its speed, the speed is zero for the first one, so the
    // position read back is that of the exit.
    controller.setSpeed(0.0f);
    controller.refresh();
    controller.setSpeed(current_speed);
    current_position = controller.position();
    controller.setPosition(current_position);
    controller.refresh();

    TrackItem* own = trains::rejoinMainTrack(*this);

    if (!connected_items[1]) {
        if (TrainPlanner* p = planner()) p->track_item_crossed(&exit, own, false);
    } else {
        reportSwitchEnd(&exit);
    }
    if (!sw.switchTracks && !sw.force_change[end]) trainDerail.raise(nullptr);
    // Dropped last, because the exit item and the switch flags above are read through it.
    connectingTrack.reset();
}

// ---------------------------------------------------------------- direction

void TrainController::SetDirection(Direction _dir, bool isConnecting) {
    trains::setPointDirection(*this, _dir, isConnecting);
}

void TrainController::changeDirection(bool isDynamic) {
    trains::turnPoint(*this, isDynamic);
}

bool TrainController::checkIfConnectingSpline() const {
    if (is_connecting_spline) return true;
    CompartmentController* coach = firstCoach();
    return coach && coach->checkIfConnectingSpline();
}

// Empties the slots here and in the coach points, so that nothing found for an earlier direction
// or place is handled later.
void TrainController::FlushNextTrackItems() {
    for (int k = 0; k < kKinds; ++k) {
        track_item[k].reset();
        is_item_exist[k] = false;
    }
    if (CompartmentController* coach = firstCoach()) coach->flushValues();
}

void TrainController::reverseTrain() {
    isReverse = !isReverse;
    SetDirection(opposite(direction), false);
    if (PlayerWheelHook::wheelRotationDirection)
        PlayerWheelHook::wheelRotationDirection(direction == Direction::forward ? 1 : -1);
    if (CompartmentController* coach = firstCoach()) coach->swapDirection();
    // Must follow the turn: an item at 80 lies ahead of a forward point at 50, but for a backward
    // point it would look already passed when the next frame tests the slots.
    FlushNextTrackItems();
}

void TrainController::initCompartments() {
    if (CompartmentController* coach = firstCoach()) coach->init(this);
}
