/*
 * Opening the career screen generates the levels, wires the tabs and the exit question, and shows
 * the map page or, after the shop's profile tab, the profile page. Tab clicks, and Back from a
 * page other than the map, go through ButtonClicked, which switches pages with ShowSubScreen or
 * hands over to the permit shop. currentSubScreen and currentCareerSubMenu hold what is showing,
 * and fromPermit carries the shop's choice over to the next open. The hooks set in awake let other
 * code reach this screen without calling it directly.
 */
#include "game/career/CareerScreenController.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/career/AgendaController.h"
#include "game/career/CareerGeneration.h"
#include "game/career/CareerMapScreenController.h"
#include "game/career/CareerPageHook.h"
#include "game/career/CareerProfileScreenController.h"
#include "game/career/ProfileLeaderboardHook.h"
#include "game/content/DynamicLoad.h"
#include "game/core/FeatureManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/menus/MenuController.h"
#include "game/menus/PermitScreenController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(CareerScreenController)

bool CareerScreenController::fromPermit = false;

namespace {
UIManager* ui() {
    return MenuController::ui_manager.get();
}
}  // namespace

// The screen is looked up on each call and no pointer is kept, so the answer is null when there is
// no UIManager, no screen in the career slot, or one of another type.
CareerScreenController* CareerScreenController::instance() {
    UIManager* manager = ui();
    return manager ? dynamic_cast<CareerScreenController*>(manager->screen(ScreenNames::career)) : nullptr;
}

ScreenType* CareerScreenController::page(CareerSubScreenNames name) const {
    // An index past the list gives null as well: with two pages in SubMenuScreens, conformation
    // (2) fails the bounds check. A negative value would wrap to a huge index and fail the same
    // way.
    const auto i = static_cast<std::size_t>(name);
    return i < SubMenuScreens.size() ? SubMenuScreens[i].get() : nullptr;
}

void CareerScreenController::placeSidePanel(engine::Object* parent, float x, float y) {
    engine::RectTransform* panel = sideSelection.get();
    if (!panel || !parent) return;
    panel->object().setParent(parent, false);
    // Position and scale are written after the reparenting, so they hold under the new parent
    // whatever setParent did to them.
    panel->anchoredPosition = {x, y};
    panel->object().transform.localScale = glm::vec3(1.0f);
}

void CareerScreenController::awake() {
    // The hook only sets a flag; the switch to the profile page waits for the next onOpen.
    CareerPageHook::profileNext = [] { fromPermit = true; };
    // The career screen is looked up when the hook runs and is not captured, so a missing screen
    // or profile page makes the call do nothing.
    ProfileLeaderboardHook::submit = [] {
        CareerScreenController* career = instance();
        auto* profile =
            career ? dynamic_cast<CareerProfileScreenController*>(career->page(CareerSubScreenNames::profile))
                   : nullptr;
        if (profile) profile->LoadLeaderBoardValue();
    };
}

void CareerScreenController::onDestroy() {
    ProfileLeaderboardHook::submit = nullptr;
    CareerPageHook::profileNext = nullptr;
}

void CareerScreenController::onOpen() {
    try {
        MainController::AnalyticsScreen("Career ", "CareerMapScreen");
        auto* map = dynamic_cast<CareerMapScreenController*>(page(CareerSubScreenNames::map));
        // Reset before ShowSubScreen opens the map page below, so that the map's onOpen already
        // sees page 0.
        if (map) map->careerPage = 0;
        UIManager* manager = ui();
        if (manager) UIManager::show(manager->extitContainer, false);
        UIManager::show(containerMap_Con, true);
        placeSidePanel(container.get(), 0.0f, 0.0f);
        if (manager) {
            UIManager::show(manager->bottomBar, true);
            UIManager::show(manager->creditBarVertical, true);
        }
        agendaController = object().getComponent<::AgendaController>();
        careerGeneration = object().getComponent<CareerGeneration>();
        if (!CareerLevelGeneration) CareerLevelGeneration = object().getComponent<::CareerLevelGeneration>();
        // The generation pass has to come before the map page is opened further down, so that the
        // map's onOpen runs after it.
        if (CareerGeneration* generation = careerGeneration.get()) generation->GenerateLevels();
        for (std::size_t k = 0; k < careerCategoryButtons.size(); ++k)
            if (engine::Button* tab = careerCategoryButtons[k].get()) {
                if (engine::Object* holder = tab->object().parent()) holder->setActive(true);
                // Clearing first drops the handler of the previous open and whatever the shop put
                // on the borrowed tabs; otherwise one click would run several handlers.
                tab->onClick.clear();
                tab->onClick.subscribe(this, [this, k] { ButtonClicked(static_cast<int>(k)); });
            }
        for (CareerSubScreenNames name : {CareerSubScreenNames::map, CareerSubScreenNames::profile})
            if (ScreenType* p = page(name)) p->object().setActive(true);
        // The profile page is named as current so that ShowSubScreen(map) sees a change: it closes
        // and hides the profile page and runs the map's onOpen. With the map still current from
        // the last open, it would return early and leave both pages active.
        currentSubScreen = page(CareerSubScreenNames::profile);
        currentCareerSubMenu = CareerSubScreenNames::profile;
        ShowSubScreen(CareerSubScreenNames::map);
        if (fromPermit) {
            // The map is already open here, so this is an ordinary switch from page 0 to page 1,
            // which also hides containerMap_Con and colours the tab. The flag is cleared
            // afterwards, so the following open stays on the map.
            ButtonClicked(1);
            fromPermit = false;
        } else {
            ChangeButtonColor(0);
        }
        if (manager) {
            if (engine::Text* question = manager->exitcontainerText.get()) {
                LocalizationManager* words = LocalizationManager::instance.get();
                // Without a LocalizationManager the key itself is shown as the question.
                question->text = words ? words->GetLocalizedValue("VLM_Quit") : std::string("VLM_Quit");
            }
            if (engine::Button* no = manager->exitNo.get()) {
                // The exit buttons belong to the UIManager and not to this screen, so handlers
                // left by other users or by earlier opens are dropped before this one is added.
                no->onClick.clear();
                no->onClick.subscribe(this, [this] { AskConfirmation(0); });
            }
            if (engine::Button* yes = manager->exitYes.get()) {
                yes->onClick.clear();
                yes->onClick.subscribe(this, [this] { AskConfirmation(1); });
            }
        }
        if (DynamicLoad* load = MainController::dynamicLoad.get()) load->CloseLoadingScreen();
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

// The old page gets onClose while it is still active, and the new page is activated before its
// onOpen. An empty slot closes the old page and leaves none current.
void CareerScreenController::ShowSubScreen(CareerSubScreenNames name) {
    ScreenType* next = page(name);
    previousSubScreen = currentSubScreen;
    currentCareerSubMenu = name;
    // Asking for the page that is already showing does not reopen it, but previousSubScreen has by
    // then become that same page.
    if (next == currentSubScreen.get()) return;
    if (ScreenType* current = currentSubScreen.get()) {
        current->onClose();
        current->object().setActive(false);
    }
    currentSubScreen = next;
    if (next) {
        next->object().setActive(true);
        next->onOpen();
    }
}

// Tab j gets the UIManager's selected colour and the others the unselected one. A j outside the
// list, or no UIManager, leaves every tab unselected.
void CareerScreenController::ChangeButtonColor(int j) {
    UIManager* manager = ui();
    for (std::size_t k = 0; k < careerCategoryButtons.size(); ++k)
        if (engine::Button* tab = careerCategoryButtons[k].get())
            if (auto* image = tab->object().getComponent<engine::Image>())
                image->color = static_cast<int>(k) == j && manager ? manager->sel : UIManager::unSel;
}

void CareerScreenController::ButtonClicked(int i) {
    if (i == 0 || i == 1) ShowSubScreen(static_cast<CareerSubScreenNames>(i));
    // The panel is moved and the shop takes over the tabs before ShowScreen, so the shop opens
    // with both in place.
    if (i == 2) {
        PermitScreenController::previousScreenValue = 1;
        UIManager* manager = ui();
        ScreenType* shop = manager ? manager->screen(ScreenNames::permit) : nullptr;
        // The shop shows this screen's side panel where it stands here, its tabs working for the shop.
        if (shop) placeSidePanel(&shop->object(), 0.0f, 0.0f);
        if (auto* permits = dynamic_cast<PermitScreenController*>(shop))
            permits->borrowCareerSidePanel(careerCategoryButtons);
        if (manager) manager->ShowScreen(ScreenNames::permit);
    }
    if (i > 0) UIManager::show(containerMap_Con, false);
    // The shop borrows these same buttons, so a click on tab 2 colours the tab seen there too.
    ChangeButtonColor(i);
}

void CareerScreenController::onBackButtonPressed() {
    if (currentCareerSubMenu != CareerSubScreenNames::map) {
        ButtonClicked(0);
        // ButtonClicked only hides this container, for tabs above 0, so the way back to the map
        // shows it here.
        UIManager::show(containerMap_Con, true);
    } else if (UIManager* manager = ui()) {
        UIManager::show(manager->extitContainer, true);
    }
    // Both outcomes of Back save the profile; a failed save is logged and does not hold up the
    // navigation.
    if (MainController::playerdata)
        if (engine::Status saved = MainController::playerdata->SerializedPlayerData(); !saved)
            engine::log::warning("career: the profile was not saved: " + saved.error());
}

void CareerScreenController::onNextButtonPressed() {
    if (auto* map = dynamic_cast<CareerMapScreenController*>(page(CareerSubScreenNames::map)))
        map->OnNextClicked();
}

void CareerScreenController::AskConfirmation(int x) {
    UIManager* manager = ui();
    if (!manager) return;
    UIManager::show(manager->extitContainer, false);
    // Either answer closes the question; only 1, sent by the Yes button, goes on to the main menu.
    if (x != 1) return;
    if (engine::RectTransform* panel = sideSelection.get()) panel->object().setActive(false);
    manager->ShowScreen(ScreenNames::mainmenu);
}

void CareerScreenController::update() {
    UIManager* manager = ui();
    if (manager && manager->takeBackKey(ScreenNames::career)) onBackButtonPressed();
}
