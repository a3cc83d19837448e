#pragma once
// What the track network needs of the driving scene's registry: the scene's controller registry
// (Game::inputController, which the signals wait for) and its four signal lamp materials
// (InputController::signal_mat: 0 red lit, 1 yellow lit, 2 green lit, 3 lamp off), and the material
// of the head lamps' light beams (InputController::_lightBeam). The driving scene's root fills these
// when it publishes its own; tests fill them directly.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

struct DrivingSceneLinks {
    static engine::Ref<engine::Component> inputController;
    static std::array<std::shared_ptr<engine::Material>, 4> signal_mat;
    static std::shared_ptr<engine::Material> lightBeam;

    // Plain lit and unlit lamp materials, for scenes whose registry brings none.
    static std::array<std::shared_ptr<engine::Material>, 4> defaultSignalMaterials();
    // A warm glow drawn see-through, which the beam meshes' own fade thins out along their length.
    static std::shared_ptr<engine::Material> defaultLightBeam();
    static void reset();
};
