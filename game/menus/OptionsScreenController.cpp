/*
 * Drives the settings pages through one list, looking each page up by position and type, so that a
 * missing page is skipped. InitPages prepares two pages without touching the bars or the title;
 * onOpen runs those two again along with the others, which relies on page initialisation being
 * repeatable. The update method decides whether the back key belongs to this screen.
 */
#include "game/menus/OptionsScreenController.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/MainController.h"
#include "game/menus/MenuController.h"
#include "game/menus/OptionsGamePlayScreenController.h"
#include "game/menus/OptionsGraphicScreenController.h"
#include "game/menus/OptionsLanguageScreenController.h"
#include "game/menus/OptionsStoreScreenController.h"

ENGINE_REGISTER_COMPONENT(OptionsScreenController)

namespace {
// Gives null when the position is past the end, the reference is empty or the page is of another
// type. With three pages in the list, Graphics (3) is out of range and gives null.
template <class T>
T* page(const std::vector<engine::Ref<ScreenType>>& pages, OptionsSubScreenNames name) {
    const auto i = static_cast<std::size_t>(name);
    return i < pages.size() ? dynamic_cast<T*>(pages[i].get()) : nullptr;
}
}  // namespace

OptionsGamePlayScreenController* OptionsScreenController::gameplayPage() const {
    return page<OptionsGamePlayScreenController>(SubMenuScreens, OptionsSubScreenNames::Gameplay);
}
OptionsStoreScreenController* OptionsScreenController::storePage() const {
    return page<OptionsStoreScreenController>(SubMenuScreens, OptionsSubScreenNames::Store);
}
OptionsLanguageScreenController* OptionsScreenController::languagePage() const {
    return page<OptionsLanguageScreenController>(SubMenuScreens, OptionsSubScreenNames::language);
}
OptionsGraphicScreenController* OptionsScreenController::graphicsPage() const {
    return page<OptionsGraphicScreenController>(SubMenuScreens, OptionsSubScreenNames::Graphics);
}

void OptionsScreenController::InitPages() {
    if (auto* p = gameplayPage()) p->Init();
    if (auto* p = graphicsPage()) p->Initialize();
}

void OptionsScreenController::onOpen() {
    if (UIManager* ui = MenuController::ui_manager.get()) {
        ui->setTitleKey("SETTINGS");
        ui->showNextGroup(false);
        UIManager::show(ui->creditBarVertical, true);
        UIManager::show(ui->bottomBar, true);
    }
    MainController::AnalyticsScreen("Setting", "");
    // InitPages may already have bound the gameplay and graphics pages; binding clears the old
    // listeners first, so a second run leaves one handler per widget.
    if (auto* p = gameplayPage()) p->Init();
    if (auto* p = storePage()) p->Initialize();
    if (auto* p = languagePage()) p->Initialize();
    if (auto* p = graphicsPage()) p->Initialize();
}

void OptionsScreenController::onBackButtonPressed() {
    if (UIManager* ui = MenuController::ui_manager.get()) ui->ShowScreen(ScreenNames::mainmenu);
}

void OptionsScreenController::update() {
    // While the download list is open the back key is the list's.
    if (OptionsStoreScreenController* store = storePage();
        store && store->downloadList && store->downloadList->isOpen())
        return;
    // The key is asked for only after an open download list has been ruled out, so a press meant
    // for the list is not taken here.
    if (UIManager* ui = MenuController::ui_manager.get(); ui && ui->takeBackKey(ScreenNames::setting))
        onBackButtonPressed();
}
