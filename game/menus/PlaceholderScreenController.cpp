#include "game/menus/PlaceholderScreenController.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/menus/MenuController.h"

ENGINE_REGISTER_COMPONENT(PlaceholderScreenController)
ENGINE_REGISTER_COMPONENT(PermitScreenController)

int PermitScreenController::previousScreenValue = 0;
bool PermitScreenController::ispermit = false;

void PlaceholderScreenController::onOpen() {
    UIManager* ui = MenuController::ui_manager.get();
    if (!ui) return;
    ui->setTitleKey(titleKey);
    ui->showNextGroup(false);
    UIManager::show(ui->bottomBar, true);
    UIManager::show(ui->creditBarVertical, true);
}

void PlaceholderScreenController::onBackButtonPressed() {
    if (UIManager* ui = MenuController::ui_manager.get()) ui->ShowScreen(ScreenNames::mainmenu);
}

void PlaceholderScreenController::update() {
    if (UIManager* ui = MenuController::ui_manager.get(); ui && ui->takeBackKey(screenName))
        onBackButtonPressed();
}

void PermitScreenController::onOpen() {
    ispermit = true;
    PlaceholderScreenController::onOpen();
}

void PermitScreenController::onClose() {
    ispermit = false;
}

void PermitScreenController::onBackButtonPressed() {
    UIManager* ui = MenuController::ui_manager.get();
    if (!ui) return;
    switch (previousScreenValue) {
        case 0:
            ui->ShowScreen(ScreenNames::mainmenu);
            break;
        case 1:
        case 3:
            ui->ShowScreen(ScreenNames::career);
            break;
        case 2:
            ui->ShowScreen(ScreenNames::drive);
            break;
        default:
            break;
    }
}
