#pragma once
// Registers the spline components for prefab data ("Spline", "SplineController"). Call once at
// start-up (again is harmless). Header-only, so that the spline library needs no assets library.
#include "engine/assets/ComponentRegistry.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"

namespace engine {

inline void registerSplineComponents() {
    ComponentRegistry::registerComponent<Spline>("Spline");
    ComponentRegistry::registerComponent<SplineController>("SplineController");
}

}  // namespace engine
