#include "game/career/CareerProfileScreenController.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/menus/MenuController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(CareerProfileScreenController)

void CareerProfileScreenController::onOpen() {
    if (UIManager* ui = MenuController::ui_manager.get()) {
        ui->setTitleKey(titleKey);
        ui->showNextGroup(false);
    }
}
