#pragma once
// What the boot and the menus leave behind for a drive, made in code for tests and benches: the
// catalogue from the built-in info objects, built-in templates, permits, options and a planned
// trip. Free of the test framework, so benches can use it too.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/GameData.h"
#include "game/core/PermitController.h"

namespace testsupport {

// The catalogue from the built-in info objects, on an "AllAssetManager" object under `registry`;
// it becomes the main controller's.
AllAssetManager* loadCatalogue(engine::World& world, engine::Object* registry);

// Registers, in place of any earlier one, a built-in template at `path` whose "content" root
// `make` fills.
void registerTemplate(const std::string& path, std::function<void(engine::World&, engine::Object&)> make);

// A "PermitManager" under `registry`, the main controller's; with `owned`, the player has bought
// that entry's permit.
PermitController* makePermits(engine::World& world, engine::Object* registry, const AssetBundleClass* owned);

// A locomotive's power object "EnginePower" with a power model that can drive.
engine::Object* makeEnginePower(engine::World& w, engine::Object* parent);

// Options with the rail-traffic setting as given, the main controller's.
void useOptions(bool railTraffic);

// A free drive on route 1 between the given stations, stopping at each.
void planTrip(GameData& scenario, AllAssetManager& catalogue, const std::vector<int>& stops, int engineId,
              int coachId, int coaches);

}  // namespace testsupport
