/*
 * Applies its settings to the shared menu chrome on each opening, and does nothing while no
 * UIManager exists.
 */
#include "game/menus/PlaceholderScreenController.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/menus/MenuController.h"

ENGINE_REGISTER_COMPONENT(PlaceholderScreenController)

void PlaceholderScreenController::onOpen() {
    UIManager* ui = MenuController::ui_manager.get();
    if (!ui) return;
    ui->setTitleKey(titleKey);
    ui->showNextGroup(false);
    UIManager::show(ui->bottomBar, true);
    // ShowScreen hides both credit bars just before onOpen, so the bar has to be shown again here
    // every time.
    UIManager::show(ui->creditBarVertical, true);
}

void PlaceholderScreenController::onBackButtonPressed() {
    if (UIManager* ui = MenuController::ui_manager.get()) ui->ShowScreen(ScreenNames::mainmenu);
}

void PlaceholderScreenController::update() {
    if (UIManager* ui = MenuController::ui_manager.get(); ui && ui->takeBackKey(screenName))
        onBackButtonPressed();
}
