#pragma once
// Registers the physics components for prefab data ("BoxCollider", "SphereCollider", "Rigidbody").
// Call once at start-up (again is harmless). Header-only, so that the physics library needs no
// assets library.
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

inline void registerPhysicsComponents() {
    ComponentRegistry::registerComponent<BoxCollider>("BoxCollider");
    ComponentRegistry::registerComponent<SphereCollider>("SphereCollider");
    ComponentRegistry::registerComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine
