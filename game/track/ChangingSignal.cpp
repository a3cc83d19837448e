/*
 * Sets the lamp materials of a signal model. A routine begun at start finds the lamp renderers,
 * waits for the driving scene's input controller and subscribes to the signal item's aspect event.
 * After a random delay it asks for red; broadcasts and that request both go through changeSignal.
 */
#include "game/track/ChangingSignal.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "game/track/DrivingSceneLinks.h"

ENGINE_REGISTER_COMPONENT(ChangingSignal)

void ChangingSignal::start() {
    startRoutine(lamps(), "ChangingSignal.lamps");
}

engine::Routine ChangingSignal::lamps() {
    auto lamp = [this](const char* childName) {
        engine::Object* child = object().child(childName);
        return engine::Ref<engine::Renderer>(child ? child->getComponent<engine::Renderer>() : nullptr);
    };
    Green = lamp("Green");
    Yellow = {lamp("Yellow"), lamp("Yellow001")};
    Red = {lamp("Red"), lamp("Red001")};
    while (!DrivingSceneLinks::inputController) co_await engine::nextFrame();
    if (engine::Object* item = signalitem.get())
        if (auto* signal = item->getComponent<SignalController>())
            signal->signalStateChangedEvent.subscribe(this, [this](SignalState s) { changeSignal(s); });
    co_await engine::seconds(engine::Random::range(0.1f, 2.5f));
    // current_state begins as Yellow, so with no earlier broadcast this red differs from it and
    // gets painted.
    changeSignal(SignalState::Red);
}

void ChangingSignal::changeSignal(SignalState a) {
    if (a == current_state) return;
    current_state = a;
    const auto& mat = DrivingSceneLinks::signal_mat;
    // Index 3 is the unlit material: Green gives red 3, yellow 3 and green 2.
    const auto& red = a == SignalState::Red ? mat[0] : mat[3];
    const auto& yellow = a == SignalState::Yellow ? mat[1] : mat[3];
    const auto& green = a == SignalState::Green ? mat[2] : mat[3];
    for (auto& r : Red)
        if (r) r->setSharedMaterial(red);
    for (auto& y : Yellow)
        if (y) y->setSharedMaterial(yellow);
    if (Green) Green->setSharedMaterial(green);
}
