#include "game/menus/MenuController.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/content/AssetBundleDownload.h"
#include "game/core/FeatureManager.h"
#include "game/core/MainController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(MenuController)

engine::Ref<UIManager> MenuController::ui_manager;
bool MenuController::secondStartDone = false;

void MenuController::reset() {
    ui_manager = nullptr;
    secondStartDone = false;
}

void MenuController::start() {
    startRoutine(StartRoutine(), "MenuController::StartRoutine");
}

engine::Routine MenuController::StartRoutine() {
    if (!uiManager) {
        if (engine::Object* o = engine::Object::find("UIManager")) uiManager = o->getComponent<UIManager>();
    }
    ui_manager = uiManager;
    if (!secondStartDone) {
        engine::Object* registry = engine::Object::find("MainController");
        MainController* main = registry ? registry->getComponent<MainController>() : nullptr;
        co_await engine::nextFrame();
        if (main) {
            secondStartDone = true;
            main->SecondStart();
        } else {
            engine::log::error("the menu scene found no MainController: the second start cannot run");
        }
    } else if (UIManager* ui = ui_manager.get()) {
        ui->startRoutine(ui->Init(), "UIManager::Init");
    }
    try {
        if (AssetBundleDownload* store = MainController::assetBundleDownload.get()) store->removeFromMemory();
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}
