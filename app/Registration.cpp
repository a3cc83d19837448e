/*
 * Makes component types known by name, ahead of the scenes that use them. One call runs through
 * the engine's modules, then the route and world builders, then the game's types; main makes it
 * once, before it registers the scenes, starts the drive and loads scene 0. A game type gets in
 * either through a class's own registerTypes or by a direct line here.
 */
#include "app/Registration.h"

#include "engine/anim/AnimComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiRegistration.h"
#include "game/cab/DrivingController.h"
#include "game/cab/EnginePowerCalculation.h"
#include "game/career/CareerTypes.h"
#include "game/content/ChangingStandard.h"
#include "game/core/AllAssetManager.h"
#include "game/core/PermitController.h"
#include "game/menus/MenuScene.h"
#include "game/presentation/AmbientStationSound.h"
#include "game/scenery/WorldBuilder.h"
#include "game/track/AssetDetail.h"
#include "game/track/RoutePackage.h"
#include "game/track/SplineItemPlacement.h"
#include "game/track/StationAssets.h"
#include "game/trains/PeopleManager.h"
#include "game/trains/TrainManager.h"

namespace app {

void registerComponentTypes() {
    engine::registerUiComponents();
    engine::registerRenderComponents();
    engine::registerAudioComponents();
    engine::registerPhysicsComponents();
    engine::registerAnimComponents();
    RoutePackage::registerBuilder();  // route networks inside content packages
    WorldBuilder::install();          // with the world round them
    // The game's own component types; explicit, since a static library drops unused registrars.
    AllAssetManager::registerTypes();
    PermitController::registerTypes();
    TrainManager::registerTypes();
    PeopleManager::registerTypes();
    SplineItemPlacement::registerTypes();
    // These types are registered one by one, each under a text equal to its class name. Data finds
    // a type by that text, so renaming a class must leave the text alone, or prefabs that name it
    // no longer find it.
    engine::ComponentRegistry::registerComponent<AmbientStationSound>("AmbientStationSound");
    engine::ComponentRegistry::registerComponent<DrivingController>("DrivingController");
    engine::ComponentRegistry::registerComponent<EnginePowerCalculation>("EnginePowerCalculation");
    engine::ComponentRegistry::registerComponent<ChangingStandard>("ChangingStandard");
    engine::ComponentRegistry::registerComponent<StationAssets>("StationAssets");
    engine::ComponentRegistry::registerComponent<AssetDetail>("AssetDetail");
    MenuScene::registerTypes();
    CareerTypes::registerTypes();
}

}  // namespace app
