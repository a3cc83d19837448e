/*
 * Moves the free-drive screen from page to page and passes Next and Back to the page shown. A
 * page's request goes through ButtonClicked, which checks the scenario record, then Redirect,
 * which stores the index in driverData, then ShowSubScreen, which closes the old page and opens
 * the new one. Tab clicks enter through IsavailbleCat and reach Redirect without the record check.
 * The handlers share currentSubScreen, which onOpen must set up before the first page is shown.
 */
#include "game/menus/DriveScreenController.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/core/DriverData.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/menus/DrivePages.h"
#include "game/menus/DriveRouteController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(DriveScreenController)

namespace {
// Tests what earlier pages have stored. With engine_id at -1, index 1 is refused, while 0 and 2
// pass for any record. Index 3 accepts either station, but 4 needs the ending one. A weather of -1
// or a timer of -1.0f means nothing is chosen yet.
bool condition(int i, const GameData& d) {
    switch (i) {
        case 0:
        case 2:
            return true;
        case 1:
            return d.engine_id > 0;
        case 3:
            return d.EndingStation || d.StartingStation;
        case 4:
            return static_cast<bool>(d.EndingStation);
        case 5:
            return d.weather != -1;
        case 6:
            return d.timer != -1.0f;
        default:
            return false;
    }
}
}  // namespace

// A negative value becomes a huge unsigned index, so the one bound check covers both ends.
ScreenType* DriveScreenController::page(DriveSubScreenNames name) const {
    const auto i = static_cast<std::size_t>(name);
    return i < SubMenuScreens.size() ? SubMenuScreens[i].get() : nullptr;
}

// Null when the slot is empty or holds another kind of page, so callers must test the result.
DriveRouteController* DriveScreenController::routePage() const {
    return dynamic_cast<DriveRouteController*>(page(DriveSubScreenNames::fromroute));
}

void DriveScreenController::onOpen() {
    try {
        UIManager* ui = DrivePages::ui();
        MainController::lastPlayedCareer = false;
        if (ui) ui->setTitleKey("VLM_drive");
        Game::gamemode = GameMode::custom_mode;
        if (MainController::driverData) MainController::driverData->DeSerializedDriverData();
        // From here on driverData is not null; the return from the permit shop below dereferences
        // it untested.
        if (!MainController::driverData) MainController::driverData = std::make_shared<DriverData>();
        if (ui) {
            UIManager::show(ui->creditBarVertical, true);
            UIManager::show(ui->bottomBar, true);
            ui->showNextGroup(true);
        }
        // (The career screen's side panel, which the permit shop may borrow, is not part of this
        // menu yet.)
        for (std::size_t k = 0; k < DriveCategoryButtons.size(); ++k)
            if (engine::Button* tab = DriveCategoryButtons[k].get()) {
                // onOpen runs at every visit. Without the clear, a tab would gain one more handler
                // each time and a click would run them all.
                tab->onClick.clear();
                tab->onClick.subscribe(this, [this, k] { IsavailbleCat(static_cast<int>(k)); });
            }
        for (const auto& p : SubMenuScreens)
            if (ScreenType* s = p.get()) s->object().setActive(false);
        // The first ShowSubScreen treats this page as the one being left and calls its onClose.
        currentSubScreen = SubMenuScreens.size() > 2 ? SubMenuScreens[2] : engine::Ref<ScreenType>();
        // Coming back from the shop skips ResetGameData and reopens the index that Redirect stored
        // last.
        if (ui && ui->_previousScreenNames == ScreenNames::permit) {
            ButtonClicked(MainController::driverData->driveSelection.driveSelection);
            return;
        }
        if (DriveRouteController* route = routePage()) route->ResetGameData();
        ButtonClicked(0);
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void DriveScreenController::onNextButtonPressed() {
    DrivePages::save();
    if (ScreenType* s = currentSubScreen.get()) s->onNextButtonPressed();
}

// A page's onClose must bear repeated calls: it runs here, the locomotive page calls it again in
// its own Back, and ShowSubScreen calls it when the page is replaced.
void DriveScreenController::onBackButtonPressed() {
    DrivePages::save();
    if (ScreenType* s = currentSubScreen.get()) {
        s->onClose();
        s->onBackButtonPressed();
    }
}

void DriveScreenController::update() {
    // The device back key is one Back through the screen, whichever page is shown.
    if (UIManager* ui = DrivePages::ui(); ui && ui->takeBackKey(ScreenNames::drive)) onBackButtonPressed();
}

void DriveScreenController::ButtonClicked(int i) {
    const UIManager* ui = DrivePages::ui();
    GameData* d = DrivePages::gameData();
    if (!ui || ui->_currentScreenNames != ScreenNames::drive || !d) return;
    // A refused request is only logged; the page shown and the stored index stay as they were.
    if (!condition(i, *d)) {
        DrivePages::log("page " + std::to_string(i) + " refused");
        return;
    }
    Redirect(i);
}

void DriveScreenController::Redirect(int i) {
    if (i < 0 || i >= kDriveSubScreenCount) return;
    if (MainController::driverData) MainController::driverData->driveSelection.driveSelection = i;
    ShowSubScreen(static_cast<DriveSubScreenNames>(i));
}

// The name and both page references change before onClose and onOpen run, so the pages already see
// the new state. Asking for the page already shown closes and reopens it.
void DriveScreenController::ShowSubScreen(DriveSubScreenNames name) {
    const UIManager* ui = DrivePages::ui();
    if (!ui || ui->_currentScreenNames != ScreenNames::drive) return;
    driveSubScreenNames = name;
    ButtonSelection(static_cast<int>(name));
    previousSubScreen = currentSubScreen;
    currentSubScreen = page(name);
    if (ScreenType* previous = previousSubScreen.get()) {
        previous->onClose();
        // Hiding must come before showing: when the old and new page are the same object, the
        // reverse order would leave it hidden.
        previous->object().setActive(false);
    }
    DrivePages::log("page " + std::to_string(static_cast<int>(name)) + " (" +
                    std::string(engine::enumName(name)) + ") open");
    if (ScreenType* next = currentSubScreen.get()) {
        next->object().setActive(true);
        next->onOpen();
    }
}

// With previousValue 2 and a usable selection, clicks on tabs 1, 2 and 3 pass and 4 is ignored.
// Without a usable selection only 0 and 1 pass, and previousValue stays 2.
void DriveScreenController::IsavailbleCat(int k) {
    if (isAvailable) {
        if (std::abs(previousValue - k) > 1) return;
        Redirect(k);
        previousValue = k;
    } else if (k < previousValue) {
        Redirect(k);
    }
}

void DriveScreenController::ButtonSelection(int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= DriveCategoryButtons.size()) return;
    engine::RectTransform* highlight = bgSlider.get();
    engine::Button* tab = DriveCategoryButtons[static_cast<std::size_t>(k)].get();
    // Only the height follows the tab; x stays at the constant.
    if (highlight && tab)
        if (const auto* at = tab->object().getComponent<engine::RectTransform>())
            highlight->anchoredPosition = {kHighlightX, at->anchoredPosition.y};
    ColorifyPreviousButtons(k);
}

void DriveScreenController::ButtonSelection(engine::Button& button) {
    if (auto* image = button.object().getComponent<engine::Image>())
        if (const UIManager* ui = DrivePages::ui()) image->color = ui->sel;
}

void DriveScreenController::ButtonUnSelection(engine::Button& button) {
    if (auto* image = button.object().getComponent<engine::Image>()) image->color = UIManager::unSel;
}

void DriveScreenController::markCard(engine::Button* button, engine::Text* name, bool chosen) {
    if (button) chosen ? ButtonSelection(*button) : ButtonUnSelection(*button);
    if (name) name->color = chosen ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
}

// For j = 2, tabs 0 and 1 turn grey, and tab 2 and those after it get unSel. The shown tab is
// marked by the highlight, not by its own colour.
void DriveScreenController::ColorifyPreviousButtons(int j) {
    const UIManager* ui = DrivePages::ui();
    for (std::size_t k = 0; k < DriveCategoryButtons.size(); ++k)
        if (engine::Button* tab = DriveCategoryButtons[k].get())
            if (auto* image = tab->object().getComponent<engine::Image>())
                image->color = (static_cast<int>(k) < j && ui) ? ui->grey : UIManager::unSel;
}

void DriveScreenController::showTab(int k, bool shown) {
    if (k >= 0 && static_cast<std::size_t>(k) < DriveCategoryButtons.size())
        if (engine::Button* tab = DriveCategoryButtons[static_cast<std::size_t>(k)].get())
            tab->object().setActive(shown);
}
