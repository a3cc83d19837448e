/*
 * Starts the menu scene and links it to code outside the menus. StartRoutine publishes the scene's
 * UIManager in the static ui_manager, runs the second start if no registry is known yet, then
 * frees unused assets. Two hooks, filled in while the program's statics are initialised, let other
 * code update the balance counters and the bars through that same static, and do nothing to the
 * screen while it is empty.
 */
#include "game/menus/MenuController.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/content/AssetBundleDownload.h"
#include "game/core/FeatureManager.h"
#include "game/core/MainController.h"
#include "game/menus/BalanceDisplayHook.h"
#include "game/menus/LoadingChromeHook.h"
#include "game/menus/MainMenuScreenController.h"
#include "game/menus/PermitScreenController.h"
#include "game/menus/UIManager.h"
#include "game/scenes/SecondStartHook.h"

ENGINE_REGISTER_COMPONENT(MenuController)

engine::Ref<UIManager> MenuController::ui_manager;
engine::Ref<MainController> MenuController::mainController;
bool MenuController::secondStartDone = false;

namespace {
void showAll(const std::vector<engine::Ref<engine::Text>>& texts, int value) {
    for (const auto& t : texts)
        if (engine::Text* text = t.get()) text->text = std::to_string(value);
}

// A changed balance of the profile shows in the menu scene's counters while the scene is up.
[[maybe_unused]] const bool balanceShown = (
    BalanceDisplayHook::show =
        [](bool credits, int balance, int driverLevel) {
            // Looked up at each call, since no scene exists yet when the hook is assigned. The
            // flag picks the credit or the gem counters; the driver level is refreshed in both
            // cases.
            if (UIManager* ui = MenuController::ui_manager.get()) {
                showAll(credits ? ui->creditText : ui->gemText, balance);
                showAll(ui->driverLevelText, driverLevel);
            }
        },
    true);

// A drive started from the menus: the bottom bar goes and the horizontal credit bar shows.
[[maybe_unused]] const bool driveStartShown = (
    LoadingChromeHook::menusUp = [] { return static_cast<bool>(MenuController::ui_manager); },
    LoadingChromeHook::showDriveStart =
        [] {
            UIManager* ui = MenuController::ui_manager.get();
            if (!ui) return;
            if (engine::Object* bar = ui->bottomBar.get()) bar->setActive(false);
            if (engine::Object* credits = ui->creditBarHorizontal.get()) credits->setActive(true);
        },
    true);
}  // namespace

namespace {
// The registry component on the boot's object, found by its type name: its behaviour is built in a
// layer above the menus, so the menus do not ask for its class.
MainController* registryOn(const engine::Object& o) {
    // The type name is the only check before the unchecked static_cast, so no other component
    // class may report the name "MainController".
    for (const auto& c : o.components())
        if (std::string_view(c->typeName()) == "MainController") return static_cast<MainController*>(c.get());
    return nullptr;
}
}  // namespace

// Emptying mainController is what makes the next StartRoutine take the first-start path again;
// secondStartDone is not consulted there.
void MenuController::reset() {
    ui_manager = nullptr;
    mainController = nullptr;
    secondStartDone = false;
    UIManager::isFirst = false;
    MainMenuScreenController::reset();
    PermitScreenController::reset();
}

void MenuController::start() {
    startRoutine(StartRoutine(), "MenuController::StartRoutine");
}

engine::Routine MenuController::StartRoutine() {
    // The field set in the scene wins, then a manager on this same object, then one on an object
    // named "UIManager".
    if (!uiManager) uiManager = getComponent<UIManager>();
    if (!uiManager) {
        if (engine::Object* o = engine::Object::find("UIManager")) uiManager = o->getComponent<UIManager>();
    }
    // Published before the one-frame wait and the second start, so that code running in either can
    // already reach the manager.
    ui_manager = uiManager;
    // If the registry object is not found, mainController stays empty and the next start of the
    // scene looks for it again.
    if (!mainController) {
        engine::Object* registry = engine::Object::find("MainController");
        mainController = registry ? registryOn(*registry) : nullptr;
        co_await engine::nextFrame();
        // Read again after the wait, as the registry may have gone during that frame. The error
        // below is also logged when the registry is there but no secondStart hook has been set.
        if (MainController* main = mainController.get(); main && SecondStartHook::secondStart) {
            secondStartDone = true;
            SecondStartHook::secondStart(*main);
        } else {
            engine::log::error("the menu scene found no MainController: the second start cannot run");
        }
    }
    try {
        // Outside the first-start branch, so it runs at every start, after the second start has
        // been called. A failure here is reported and the menu carries on.
        engine::Resources::unloadUnusedAssets(world());
        if (AssetBundleDownload* store = MainController::assetBundleDownload.get()) store->removeFromMemory();
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}
