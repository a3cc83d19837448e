/*
 * Enters a track item in the registry's lists and keeps the reservations that trains make on it.
 * start waits until TrackChangeTechController has published the registry; the spline is then taken
 * before the item is added, because TrackManager::AddTrackItem finds the track by that spline.
 * Reservation calls split by type: a switch end passes them to the ConnectingTrack on its parent
 * object, while other items use their own list. Releasing a signal's reservation also informs its
 * SignalController, which may turn it Red.
 */
#include "game/track/TrackItem.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/track/ConnectingTrack.h"
#include "game/track/SignalController.h"
#include "game/track/SpeedLimitController.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/track/TrainPoint.h"

ENGINE_REGISTER_COMPONENT(TrackItem)
ENGINE_REGISTER_COMPONENT(SpeedLimitController)
// The spline components the track items stand on, for prefab data (again is harmless).
ENGINE_REGISTER_COMPONENT_AS(engine::Spline, "Spline")
ENGINE_REGISTER_COMPONENT_AS(engine::SplineController, "SplineController")

void TrackItem::start() {
    startRoutine(registration(), "TrackItem.registration");
}

engine::Routine TrackItem::registration() {
    while (!TrackChangeTechController::trackManager) co_await engine::nextFrame();
    // An item that a direct registerWith call has already entered is left alone, or it would be
    // added a second time.
    if (!isInitialized) registerWith(*TrackChangeTechController::trackManager);
    co_await engine::nextFrame();
}

void TrackItem::registerWith(TrackManager& manager) {
    takeSplinePosition();
    manager.AddTrackItem(this);
    isInitialized = true;
}

void TrackItem::takeSplinePosition() {
    if (engine::SplineController* ctl = splineController()) {
        connected_track.reset(ctl->spline());
        track_position = ctl->position();
    } else {
        engine::log::error("TrackItem " + name() + " has no spline controller");
    }
}

engine::SplineController* TrackItem::splineController() const {
    return getComponent<engine::SplineController>();
}

ConnectingTrack* TrackItem::connectingTrack() const {
    engine::Object* parent = object().parent();
    return parent ? parent->getComponent<ConnectingTrack>() : nullptr;
}

void TrackItem::subscribe(TrackItem* train, TrackItem* next) {
    if (trackItemType == TrackItemType::trackchange) {
        if (ConnectingTrack* sw = connectingTrack())
            sw->Subscribe(this, next, train);
        else
            engine::log::error("switch end " + name() + " has no switch");
        return;
    }
    AddItem(train);
}

void TrackItem::AddItem(TrackItem* train) {
    if (!train) return;
    // A train that reserves again keeps its earlier place, so the list stays in order of first
    // reservation.
    for (auto& s : subscribed)
        if (s.get() == train) return;
    subscribed.emplace_back(train);
}

void TrackItem::removeSubscription(TrackItem* train, TrackItem* next) {
    if (!train || train->isDestroyed()) return;
    if (trackItemType == TrackItemType::trackchange) {
        if (ConnectingTrack* sw = connectingTrack()) sw->removeSubscription(train, next);
        return;
    }
    auto it =
        std::find_if(subscribed.begin(), subscribed.end(), [&](const auto& s) { return s.get() == train; });
    // This must be worked out before the erase, which invalidates the iterator. The second test
    // covers an empty list, where begin equals end and nothing was released.
    const bool first = it == subscribed.begin() && it != subscribed.end();
    if (it != subscribed.end()) subscribed.erase(it);
    subscribed.shrink_to_fit();
    // The signal is told even when the train held no reservation here; first is then false, so it
    // turns Red only if the list is empty.
    if (trackItemType == TrackItemType::Signal)
        if (auto* signal = getComponent<SignalController>()) signal->crossedSignal(train, first);
}

TrackItem* TrackItem::getSubscribedItem(int id) const {
    if (trackItemType == TrackItemType::trackchange) {
        ConnectingTrack* sw = connectingTrack();
        return sw ? sw->getSubscribedItem(id) : nullptr;
    }
    if (id < 0 || id >= static_cast<int>(subscribed.size())) return nullptr;
    return subscribed[static_cast<std::size_t>(id)].get();
}

int TrackItem::getSubscribedNumber() const {
    if (trackItemType == TrackItemType::trackchange) {
        ConnectingTrack* sw = connectingTrack();
        return sw ? static_cast<int>(sw->subscription.size()) : 0;
    }
    return static_cast<int>(subscribed.size());
}

TrainController* TrackItem::getTrainController() const {
    if (isTrainPoint()) {
        TrainPoint* point = TrainPoint::of(this);
        return point ? point->pointTrain() : nullptr;
    }
    engine::log::debug("Non train asks for train controller, bad coding.");
    return nullptr;
}

// Gives the train point's direction as a number, or 2 when the item carries no train or its
// TrainPoint is not found.
int TrackItem::getDirection() const {
    if (isTrainPoint())
        if (TrainPoint* point = TrainPoint::of(this)) return static_cast<int>(point->pointDirection());
    return 2;
}
