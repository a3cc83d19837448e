#pragma once
// Registers the builders of the game's four scenes: 0 boot, 1 menus, 2 driving, 3 debriefing.
// The driving scene holds the sky object "DynamicSky", whose sun lights it.
#include "app/Options.h"
#include "engine/core/World.h"

namespace app {
void registerScenes(engine::World& world, const Options& options);
}
