/*
 * Starts a signal at Red and then broadcasts its aspect again and again at random intervals, so a
 * listener learns of a change at the next broadcast and not when changeSignalState writes it.
 * TrackItem::removeSubscription calls crossedSignal after it has erased the reservation, so an
 * empty list there means nobody is left.
 */
#include "game/track/SignalController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

ENGINE_REGISTER_COMPONENT(SignalController)

void SignalController::setState(SignalState) {
    engine::log::debug("CANT SET SIGNAL THIS WAY");
}

void SignalController::start() {
    track_item.reset(getComponent<TrackItem>());
    changeSignalState(SignalState::Red, "");
    startRoutine(changeState(), "SignalController.changeState");
}

void SignalController::changeSignalState(SignalState newState, const std::string& name) {
    if (isLog && !name.empty()) trains.push_back(name);
    actualState = newState;
}

void SignalController::crossedSignal(TrackItem*, bool releasedFirst) {
    // With reservations A then B, releasing B leaves the aspect as it is, while releasing A turns
    // it Red although B remains.
    if (track_item && (releasedFirst || track_item->subscribed.empty()))
        changeSignalState(SignalState::Red, "");
}

engine::Routine SignalController::changeState() {
    co_await engine::nextFrame();
    for (;;) {
        if (signalStateChangedEvent.hasSubscribers()) signalStateChangedEvent.raise(actualState);
        co_await engine::seconds(engine::Random::range(5.0f, 10.0f));
        co_await engine::nextFrame();
    }
}

engine::Routine SignalController::checkIfActive() {
    for (;;) {
        co_await engine::seconds(3.0f);
        if (track_item && track_item->subscribed.empty()) changeSignalState(SignalState::Red, "");
    }
}
