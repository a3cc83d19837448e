/*
 * Moves one point of a train along its splines and takes it through switches. Drive sets the
 * signed speed and notices the end of a connecting track; MyUpdate reads the position back,
 * handles the items passed and finds the next one. At a switch changeTrack enters the connecting
 * track, and changedTrack later puts the point on the main track beyond it. Points are chained
 * through connected_items[1], and several methods walk that chain from this point backwards, so
 * calling them on the first point covers the whole train.
 */
#include "game/trains/CompartmentController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "game/evaluation/TripEndHook.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/PassedItems.h"
#include "game/trains/PointMotion.h"
#include "game/trains/TrackIndex.h"
#include "game/trains/TrainController.h"

namespace {
TrackManager* registry() {
    return TrackChangeTechController::trackManager.get();
}

// Rounded down to hundredths.
float hundredths(float x) {
    return std::floor(x * 100.0f) / 100.0f;
}
}  // namespace

void CompartmentController::start() {
    if (auto* controller = getComponent<engine::SplineController>()) {
        mysplinewalkerdistance.reset(controller);
        current_track.reset(controller->spline());
        current_position = controller->position();
        controller->refresh();
    }
    SetDirection(direction, false);
}

// Null when the slot is empty or holds something other than a compartment, which is what ends
// every walk along the chain.
CompartmentController* CompartmentController::nextCoach() const {
    TrackItem* item = connected_items[1].get();
    return item && item->trackItemType == TrackItemType::Compartment
               ? item->getComponent<CompartmentController>()
               : nullptr;
}

TrackItem* CompartmentController::trainItem() const {
    TrainController* train = trainController.get();
    return train ? train->ownItem() : nullptr;
}

bool CompartmentController::logsPlanning() const {
    TrainController* train = trainController.get();
    return train && train->isLog;
}

// ---------------------------------------------------------------- frame step

void CompartmentController::Drive(float _current_speed) {
    // A throw is logged and costs this point the rest of the step; the other points are still
    // driven.
    try {
        const float s = std::fabs(_current_speed);
        if (!is_connecting_spline) {
            current_speed = direction == Direction::forward ? s : -s;
        } else {
            // The distance from the end at which the track counts as finished grows with speed, so
            // that a fast point is caught in time: a speed of 1.8 gives 0.75, 4.5 gives 1 and 18
            // gives 2.
            clamped_ofset = std::clamp(s / 4.5f, 0.75f, 2.0f);
            const float length = current_track->length();
            if (connecting_spline_direction == Direction::forward) {
                current_speed = s;
                if (hundredths(current_position) >= hundredths(length) - clamped_ofset) {
                    // Signed overshoot, negative when the point is caught before the end: at 49.2
                    // on a track of length 50 it is -0.8. The backward case uses the same sign, so
                    // 0.8 from the start is also -0.8.
                    track_change_offset = current_position - length;
                    changedTrack(Direction::forward);
                }
            } else {
                current_speed = -s;
                if (hundredths(current_position) <= clamped_ofset) {
                    track_change_offset = -current_position;
                    changedTrack(Direction::backward);
                }
            }
        }
        mysplinewalkerdistance->setSpeed(current_speed);
    } catch (const std::exception& e) {
        engine::log::debug(e.what());
    }
}

void CompartmentController::MyUpdate(bool isActive, float diff) {
    try {
        engine::SplineController& controller = *mysplinewalkerdistance;
        current_position = controller.position();
        // An item held from another track is not compared with this position, since positions on
        // different tracks have nothing in common.
        if (isTrackItemExists && nextTrackItem && nextTrackItem->connected_track.get() == current_track.get())
            reactToTrackChanger();
        // Comes after the reaction, which may have released the held item, so that a new one is
        // found within the same update.
        detectNextTrackItems();
        if (!isActive) {
            Direction travel = is_connecting_spline ? connecting_spline_direction : direction;
            // The sign of diff is ignored and the travel direction decides: -0.3 moves a forward
            // point by +0.3. On a connecting track that track's own direction counts.
            current_position += travel == Direction::forward ? std::fabs(diff) : -std::fabs(diff);
            controller.setPosition(current_position);
            return;
        }
        // changedTrack sets this to 2, so the first active update after it only counts down and
        // the second refreshes once at speed zero before restoring the speed. Inactive updates
        // return earlier and leave the count alone.
        if (isTrackChangedLastFrame > 0) {
            if (isTrackChangedLastFrame == 1) {
                current_speed = controller.speed();
                controller.setSpeed(0.0f);
                controller.refresh();
                controller.setSpeed(current_speed);
                controller.refresh();
            }
            isTrackChangedLastFrame -= 1;
        }
        controller.refresh();
    } catch (const std::exception& e) {
        engine::log::debug(e.what());
    }
}

// The next item and every further item passed in this frame's travel are handled in the order of
// travel, until a switch end takes the point onto its connecting track.
void CompartmentController::reactToTrackChanger() {
    TrackItem* next = nextTrackItem.get();
    if (!trains::isPassed(current_position, *next, direction)) return;
    for (TrackItem* item : trains::passedItemsFrom(next, current_position, direction, false))
        if (handlePassedItem(item)) break;
    isTrackItemExists = false;
}

// Returns true when the point has gone onto a connecting track, which tells the caller to stop:
// the remaining items belong to the track it left.
bool CompartmentController::handlePassedItem(TrackItem* item) {
    if (TrackItem* own = ownItem()) {
        // The position is written before the item is removed and added again, so the registry
        // takes it in with the place of this crossing.
        own->track_position = current_position;
        if (TrackManager* manager = registry()) {
            manager->removeTrackItem(own, nullptr);
            manager->AddTrackItem(own);
        }
    }
    if (item->trackItemType != TrackItemType::trackchange) return false;
    changeTrack(item);
    TrainController* train = trainController.get();
    // Only the last point reports the crossing. A reversing train queues the end message and
    // starts the end routine unless one has started already; otherwise the planner is told. Unset
    // hooks are skipped.
    if (isLastPoint() && train) {
        if (train->isReverse) {
            if (TripEndHook::messageQueue) TripEndHook::messageQueue(31);
            bool started = TripEndHook::endGameStarted && TripEndHook::endGameStarted();
            if (!started && TripEndHook::endGameRoutine) {
                engine::RoutineHandle handle = startRoutine(TripEndHook::endGameRoutine(0), "EndGameRoutine");
                if (TripEndHook::keepEndGame) TripEndHook::keepEndGame(handle);
            }
        } else if (TrainPlanner* p = train->planner()) {
            p->track_item_crossed(item, trainItem(), true);
        }
    }
    return is_connecting_spline;
}

// The nearest fixed item the point has not passed yet on its main track (an item it stands exactly
// on included), from the track's index. A held item stays while it is as near; one held from another
// track (the point was moved) or already passed makes way.
void CompartmentController::detectNextTrackItems() {
    TrackManager* manager = registry();
    // On a connecting track there is nothing to look for, and changeTrack has already released the
    // held item.
    if (!manager || is_connecting_spline) return;
    const engine::Spline* spline = current_track.get();
    TrackItem* held = isTrackItemExists ? nextTrackItem.get() : nullptr;
    if (held &&
        (held->connected_track.get() != spline || trains::isPassed(current_position, *held, direction)))
        held = nullptr;
    TrackType* track = manager->trackOf(spline);
    TrackItem* found =
        track ? TrackIndex::nearest(TrackIndex::current().lookup(*track).all, current_position, direction)
              : nullptr;
    if (found && (!held || trains::nearer(held, found, direction) != held)) held = found;
    nextTrackItem.reset(held);
    isTrackItemExists = held != nullptr;
}

// ---------------------------------------------------------------- switches

void CompartmentController::changeTrack(TrackItem* _ti) {
    // The distance already travelled past the switch is carried over, so no movement is lost: at
    // 101.5 with the switch at 100, it is 1.5.
    trains::enterConnectingTrack(*this, *_ti, std::fabs(current_position - _ti->track_position));
    isTrackItemExists = false;
}

// Needs connectingTrack to be set, so it may run only while the point is on a connecting track. _d
// is the direction along that track and picks the end where the point leaves.
void CompartmentController::changedTrack(Direction _d) {
    ConnectingTrack& sw = *connectingTrack;
    TrackItem& exit = *sw.connectedTrackItems[slotOf(_d)];
    engine::SplineController& controller = *mysplinewalkerdistance;

    current_track = exit.connected_track;
    controller.setSpline(exit.connected_track.get());
    // Direction and speed sign have to flip together: a forward point at speed 8 goes on backward
    // at -8.
    if (sw.isSwappedDirection) {
        SetDirection(opposite(direction), false);
        current_speed = -current_speed;
    } else {
        SetDirection(direction, false);
    }
    // Measured with the direction after any swap: the point lands the overshoot short of the exit.
    controller.setPosition(direction == Direction::forward ? exit.track_position + track_change_offset
                                                           : exit.track_position - track_change_offset);
    current_position = controller.position();
    controller.setSpeed(current_speed);
    controller.setPosition(current_position);
    controller.setPosition(current_position);
    controller.refresh();
    isTrackChangedLastFrame = 2;

    trains::rejoinMainTrack(*this);
    if (isLastPoint())
        if (TrainController* train = trainController.get())
            if (TrainPlanner* p = train->planner()) p->track_item_crossed(&exit, trainItem(), true);
    nextTrackItem.reset();
    isTrackItemExists = false;
    // Released only after the exit has been reported, as the steps above still work with the
    // switch.
    connectingTrack.reset();
}

// ---------------------------------------------------------------- direction and chain

void CompartmentController::SetDirection(Direction _dir, bool isConnecting) {
    trains::setPointDirection(*this, _dir, isConnecting);
}

void CompartmentController::changeDirection(bool isDynamic) {
    trains::turnPoint(*this, isDynamic);
}

// Turns this point and all behind it. Held items are dropped because the next item now lies on the
// other side.
void CompartmentController::swapDirection() {
    SetDirection(opposite(direction), false);
    if (CompartmentController* next = nextCoach()) next->swapDirection();
    isTrackItemExists = false;
    nextTrackItem.reset();
}

void CompartmentController::flushValues() {
    for (CompartmentController* c = this; c; c = c->nextCoach()) {
        c->isTrackItemExists = false;
        c->nextTrackItem.reset();
    }
}

// Looks at this point and those behind it; points ahead of it are not seen.
bool CompartmentController::checkIfConnectingSpline() const {
    for (const CompartmentController* c = this; c; c = c->nextCoach())
        if (c->is_connecting_spline) return true;
    return false;
}

// Until this has run, trainController may be empty; crossings are then not reported to a planner.
void CompartmentController::init(TrainController* train) {
    for (CompartmentController* c = this; c; c = c->nextCoach()) c->trainController.reset(train);
}
