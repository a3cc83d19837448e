#pragma once
// Everything the program registers before it loads content: the engine's component classes, the
// game's component classes and built-in templates, and the builder of route assets in content
// packages. (Registrations in the game's sources at static initialisation come with the whole
// game libraries, which the targets that include this link.)
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiRegistration.h"
#include "game/core/AllAssetManager.h"
#include "game/core/PermitController.h"
#include "game/track/RoutePackage.h"
#include "game/trains/TrainManager.h"

namespace fuzz {

inline void registerGame() {
    engine::registerUiComponents();
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    engine::registerPhysicsComponents();
    engine::registerAnimComponents();
    AllAssetManager::registerTypes();
    PermitController::registerTypes();
    TrainManager::registerTypes();
    RoutePackage::registerBuilder();
}

}  // namespace fuzz
