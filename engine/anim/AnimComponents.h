#pragma once
// Registers the animation components for prefab data ("Animation", "Animator", "ParticleEmitter").
// Call once at start-up (again is harmless). Header-only, so that the anim library needs no assets
// library.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

inline void registerAnimComponents() {
    ComponentRegistry::registerComponent<Animation>("Animation");
    ComponentRegistry::registerComponent<Animator>("Animator");
    ComponentRegistry::registerComponent<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine
