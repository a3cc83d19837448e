/*
 * Hides the Next group while the page is open and shows it again on closing, so later pages get it
 * back; Back sends the stored page number to the free-drive screen.
 */
#include "game/menus/DrivePlaceholderPage.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveScreenController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(DrivePlaceholderPage)

void DrivePlaceholderPage::onOpen() {
    if (UIManager* ui = DrivePages::ui()) ui->showNextGroup(false);
}

void DrivePlaceholderPage::onClose() {
    if (UIManager* ui = DrivePages::ui()) ui->showNextGroup(true);
}

void DrivePlaceholderPage::onBackButtonPressed() {
    if (DriveScreenController* host = DrivePages::host()) host->ButtonClicked(backPage);
}
