#pragma once
// Registers the render components for prefab data ("Renderer", "Camera", "Light", "SplineRibbon", the camera
// behaviours). Call once at start-up (again is harmless). Header-only, so that the render library needs no
// assets library.
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SmoothFollow.h"
#include "engine/render/SplineRibbon.h"
#include "engine/render/Terrain.h"

namespace engine {

inline void registerRenderComponents() {
    ComponentRegistry::registerComponent<Renderer>("Renderer");
    ComponentRegistry::registerComponent<Camera>("Camera");
    ComponentRegistry::registerComponent<Light>("Light");
    ComponentRegistry::registerComponent<SplineRibbon>("SplineRibbon");
    ComponentRegistry::registerComponent<Terrain>("Terrain");
    ComponentRegistry::registerComponent<SmoothFollow>("SmoothFollow");
    ComponentRegistry::registerComponent<SmoothLookAt>("SmoothLookAt");
    ComponentRegistry::registerComponent<DepthOfField>("DepthOfField");
}

}  // namespace engine
