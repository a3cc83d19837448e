/*
 * Switches two scene objects on and off, and the components on them do the rest: when the
 * night-light object becomes active, NightLights lights the world's lamps, and when it goes
 * inactive it puts them out. Initialize has to come before the turn-on calls, since it darkens
 * both objects and would undo them.
 */
#include "game/presentation/LightingController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/presentation/BoundsController.h"
#include "game/presentation/Lightning.h"
#include "game/scenery/SceneryPrefabs.h"

ENGINE_REGISTER_COMPONENT(LightingController)
ENGINE_REGISTER_COMPONENT(NightLights)

void LightingController::Initialize() {
    if (engine::Object* o = nightLight.get()) o->setActive(false);
    if (engine::Object* o = thunderLight.get()) o->setActive(false);
    zoneSubscription = BoundsController::StateEvent.subscribe(this, [this](boundState s) { LightStatus(s); });
}

void LightingController::LightStatus(boundState) {
    BoundsController::StateEvent.unsubscribe(zoneSubscription);
    zoneSubscription = {};
}

void LightingController::TurnOnNightLights() {
    if (engine::Object* o = nightLight.get(); o && !o->activeSelf()) o->setActive(true);
}

void LightingController::StartThunder() {
    engine::Object* o = thunderLight.get();
    if (!o) return;
    o->setActive(true);
    if (auto* lightning = o->getComponent<Lightning>()) lightning->setEnabled(true);
}

// Activity in the hierarchy is asked for, so a night light under an inactive parent counts as off.
bool LightingController::nightLightsOn() const {
    const engine::Object* o = nightLight.get();
    return o && o->activeInHierarchy();
}

void NightLights::onEnable() {
    SceneryPrefabs::lightLamps(world(), true);
}

void NightLights::onDisable() {
    SceneryPrefabs::lightLamps(world(), false);
}
