#include "game/menus/DriveConfirmationController.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(DriveConfirmationController)

void DriveConfirmationController::onOpen() {
    if (UIManager* ui = DrivePages::ui()) ui->showNextGroup(false);
}

void DriveConfirmationController::onBackButtonPressed() {
    if (UIManager* ui = DrivePages::ui()) ui->showNextGroup(true);
    if (DriveScreenController* host = DrivePages::host()) host->ButtonClicked(5);
}
