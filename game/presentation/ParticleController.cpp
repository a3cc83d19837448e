/*
 * Gives the emitters the values of one kind of weather, then waits for a single zone change to
 * choose which of two particle objects shows. Both weather set-ups go through setUp, which writes
 * the emitters and subscribes; ParticleStatus is the callback that unsubscribes and switches.
 * Initialize comes first, because it finds the world object that ParticleStatus switches later.
 */
#include "game/presentation/ParticleController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/presentation/BoundsController.h"

ENGINE_REGISTER_COMPONENT(ParticleController)

void ParticleController::Initialize() {
    worldParticle.reset(world().find(kWorldParticleName));
    if (engine::Object* o = worldParticle.get()) o->setActive(false);
}

void ParticleController::InitializeRain() {
    setUp({{0.01f, 0.04f}, {1.0f, 1.0f}, {3000.0f, 4000.0f}, {0.0f, -20.0f, 0.0f}, {0.0f, -5.0f, 0.0f}});
}

void ParticleController::InitializeSnow() {
    setUp({{0.3f, 0.4f}, {1.0f, 5.0f}, {500.0f, 1000.0f}, {0.0f, -0.1f, 0.0f}, {0.0f, -10.0f, 0.0f}});
}

void ParticleController::setUp(const Fall& fall) {
    for (const engine::Ref<engine::ParticleEmitter>& ref : emitters) {
        engine::ParticleEmitter* e = ref.get();
        // An empty handle in the list is skipped, and the other emitters are still set.
        if (!e) continue;
        e->setRanges(fall.size[0], fall.size[1], fall.energy[0], fall.energy[1], fall.emission[0],
                     fall.emission[1]);
        e->worldVelocity = fall.worldVelocity;
        e->rndVelocity = fall.rndVelocity;
    }
    // One subscription at a time: a second set-up before a zone change replaces the first.
    BoundsController::StateEvent.unsubscribe(subscription_);
    subscription_ = BoundsController::StateEvent.subscribe(this, [this](boundState s) { ParticleStatus(s); });
}

void ParticleController::ParticleStatus(boundState state) {
    // The subscription ends before the state is looked at, so a bridge or tunnel uses up the one
    // notification too: both objects then stay as they are until another set-up subscribes again.
    BoundsController::StateEvent.unsubscribe(subscription_);
    subscription_ = {};
    bool cameraOn = false;
    switch (state) {
        case boundState::none:
            cameraOn = true;
            break;
        case boundState::station:
        case boundState::underpass:
            cameraOn = false;
            break;
        case boundState::bridge:
        case boundState::tunnel:
        default:
            return;
    }
    if (engine::Object* o = cameraParticle.get()) o->setActive(cameraOn);
    if (engine::Object* o = worldParticle.get()) o->setActive(!cameraOn);
}
