#include "app/Scenes.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/DynamicSky.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/DynamicLoad.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/evaluation/DebriefingScene.h"
#include "game/menus/MenuScene.h"
#include "game/presentation/PreviewScene.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/scenes/MenuInstantiator.h"

namespace app {

namespace {

// Scene 0, the boot: the registry, the localisation manager, the main canvas and the boot itself.
void buildBoot(engine::World& world) {
    world.createObject("MainController")->addComponent<MainController>();
    world.createObject("LocalizationManager")->addComponent<LocalizationManager>()->languageName = {
        "English.json", "German.json"};
    engine::Object* canvas = world.createObject("mainCanvas");
    canvas->addComponent<engine::RectTransform>()->stretch();
    canvas->addComponent<engine::Canvas>();
    world.createObject("MenuInstantiator")->addComponent<MenuInstantiator>();
}

// Scene 1, the menus: the chrome with the screen manager and the entry component, and every top-level
// screen (see game/menus/MenuScene.h).
void buildMenus(engine::World& world) {
    if (!MenuScene::build(world)) engine::log::error("the menu scene could not be built");
}

// Scene 2, the driving scene: the route loader, which builds the rest from the trip's route (its
// network comes with the world round it), and the sky, whose sun lights the scene and which the
// weather set-up gives the hour (the driving cameras come with the scene's registry).
void buildDriving(engine::World& world) {
    world.createObject("LoadRouteAssets")->addComponent<LoadRouteAssets>();
    engine::DynamicSky::create(world);
}

// Scene 3, the debriefing.
void buildDebriefing(engine::World& world) {
    DebriefingScene::build(world);
}

// Scene 4, a permit's preview (developer runs, from the permit shop).
void buildPreview(engine::World& world) {
    PreviewScene::build(world, PreviewScene::requestedPermit);
}

}  // namespace

void registerScenes(engine::World& world, const Options& options) {
    // A headless run has no screen: its debug log is what it shows.
    if (options.headless) engine::log::setVerbose(true);
    world.registerScene(0, [](engine::World& w) {
        engine::log::debug("scene 0 (boot) loaded");
        buildBoot(w);
    });
    world.registerScene(1, [](engine::World& w) {
        engine::log::debug("scene 1 (menus) loaded");
        buildMenus(w);
    });
    world.registerScene(2, [](engine::World& w) {
        engine::log::debug("scene 2 (driving) loaded");
        buildDriving(w);
    });
    world.registerScene(3, [](engine::World& w) {
        engine::log::debug("scene 3 (debriefing) loaded");
        buildDebriefing(w);
    });
    world.registerScene(PreviewScene::kSceneIndex, [](engine::World& w) {
        engine::log::debug("scene 4 (permit preview) loaded");
        buildPreview(w);
    });
}

}  // namespace app
