/*
 * Binds the support buttons each time the screen opens and sends each press to one action by the
 * button's position. The position also picks the analytics label, so the button list, kLabels and
 * the switch in ButtonClicked must keep the same order.
 */
#include "game/menus/CommunityScreenController.h"

#include <iterator>

#include "engine/assets/ComponentRegistry.h"
#include "engine/services/Url.h"
#include "game/content/GameService.h"
#include "game/core/FeatureManager.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/menus/MenuController.h"

ENGINE_REGISTER_COMPONENT(CommunityScreenController)

void CommunityScreenController::onOpen() {
    if (UIManager* ui = MenuController::ui_manager.get()) {
        ui->setTitleKey("VLM_community");
        ui->showNextGroup(false);
        UIManager::show(ui->creditBarVertical, true);
        UIManager::show(ui->bottomBar, true);
    }
    for (std::size_t k = 0; k < SupportButtonButtons.size(); ++k) {
        if (engine::Button* b = SupportButtonButtons[k].get()) {
            // The screen can open many times; without the clear each opening would add another
            // handler, and one press would run its action repeatedly.
            b->onClick.clear();
            b->onClick.subscribe(this, [this, k] { ButtonClicked(static_cast<int>(k)); });
        }
    }
    MainController::AnalyticsScreen("Community", "");
}

void CommunityScreenController::onBackButtonPressed() {
    if (UIManager* ui = MenuController::ui_manager.get()) ui->ShowScreen(ScreenNames::mainmenu);
}

void CommunityScreenController::update() {
    if (UIManager* ui = MenuController::ui_manager.get(); ui && ui->takeBackKey(ScreenNames::community))
        onBackButtonPressed();
}

void CommunityScreenController::ButtonClicked(int k) {
    // The button list is filled from data and may be longer than kLabels, so a position without a
    // label is dropped before it can index the array.
    if (k < 0 || k >= static_cast<int>(std::size(kLabels))) return;
    MainController::AnalyticsScreen("Community", kLabels[k]);
    switch (k) {
        case 0:
            FeatureManager::SendEmail(2);
            break;
        case 1:
            engine::Url::current().openURL(kStorePage);
            break;
        case 2:
            engine::Url::current().openURL(kTesterPage);
            break;
        case 3:
            // The toast belongs to the signed-out case only: when signed in without a game
            // service, the press does nothing more.
            if (GooglePlayService::isSignedIn()) {
                if (GameService* boards = MainController::gameService.get()) boards->ShowLeaderBoard();
            } else if (GooglePlayService* services = MainController::googlePlayService.get()) {
                services->MessageToast("Please Login In Your Account");
            }
            break;
    }
}
