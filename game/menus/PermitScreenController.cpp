/*
 * Keeps the shop's selection and its grid in step with the permit card. onOpen wires the tabs and
 * picks the look, then ChangePermitCategory rebuilds the grid and ends in PermitButtonClicked,
 * which records the chosen permit and has the card redraw itself. temp_sample and permitButtons
 * are parallel lists, so one index serves both. The selection is shared through currentPermit and
 * PermitController::currentPermitID, and the last category and positions go through the
 * preferences. The code at the top also gives the content layer its way to the card and grants the
 * rewards for videos.
 */
#include "game/menus/PermitScreenController.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "engine/data/TextCase.h"
#include "engine/input/Input.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/career/CareerPageHook.h"
#include "game/content/AdScript.h"
#include "game/content/AssetInstaller.h"
#include "game/content/DynamicLoad.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/SimulationData.h"
#include "game/menus/MenuController.h"
#include "game/menus/PermitShopHook.h"
#include "game/menus/PermitSquareController.h"
#include "game/menus/UIManager.h"
#include "game/presentation/PreviewScene.h"

ENGINE_REGISTER_COMPONENT(PermitScreenController)

int PermitScreenController::previousScreenValue = 0;
bool PermitScreenController::ispermit = false;

namespace {
// With no installer present nothing counts as downloading, so the shop stays usable.
bool queueDownloading() {
    const AssetInstaller* queue = MainController::assetInstaller.get();
    return queue && queue->downloading();
}

// The label under a tab: the first text below the tab's parent.
engine::Text* tabLabel(engine::Button& tab) {
    engine::Object* parent = tab.object().parent();
    engine::Object& root = parent ? *parent : tab.object();
    return root.getComponentInChildren<engine::Text>();
}

// Null when the menus, the shop or its card are absent; the callers test for it.
PermitSquareController* shopCard() {
    PermitScreenController* shop = PermitScreenController::current();
    return shop ? shop->psController.get() : nullptr;
}

// A rewarded video watched to its end: the reward of the menu screen current now.
void grantVideoReward() {
    UIManager* ui = MenuController::ui_manager.get();
    if (!ui) {
        engine::log::debug("ads (local stand-in): no menus, no reward");
        return;
    }
    switch (ui->_currentScreenNames) {
        case ScreenNames::career: {
            // The career confirmation page made every start step before it asked for the video.
            ++MainController::gameplayed;
            if (GameData* data = Game::gameData.get(); data && data->careerData)
                data->careerData->isRewards = false;
            // A failed save is logged and the trip starts all the same.
            if (MainController::simulationData && !MainController::simulationData->SerializedCreerData())
                engine::log::error("ads (local stand-in): the career file could not be saved");
            engine::log::debug("ads (local stand-in): the rewarded career trip starts");
            if (DynamicLoad* load = MainController::dynamicLoad.get()) load->OpenScene(2);
            break;
        }
        case ScreenNames::permit: {
            PermitController* permits = MainController::permitController.get();
            const AdScript* ads = MainController::adObject.get();
            if (!permits || !ads) return;
            // ChangeState is given no permit, so the current id is pointed at the video's permit
            // before the call.
            PermitController::currentPermitID = ads->permitId;
            permits->ChangeState(PermitState::purchased);
            if (PlayerData* d = MainController::playerdata.get()) {
                // offerUnlock offers a video only while this flag is set, so one reward uses the
                // offer up. It is cleared ahead of the card refresh and the save below.
                d->isRewardAds = false;
                d->rewardAdsCount = 0.0f;
            }
            // The id is read here because RefreshPermitSquare, called next, sets ads->permitId
            // back to 0.
            engine::log::debug("ads (local stand-in): permit " + std::to_string(ads->permitId) +
                               " unlocked by a rewarded video");
            if (PermitSquareController* card = shopCard()) card->RefreshPermitSquare(false);
            if (PlayerData* d = MainController::playerdata.get(); d && !d->SerializedPlayerData())
                engine::log::error("ads (local stand-in): the profile could not be saved");
            break;
        }
        default:
            engine::log::debug("ads (local stand-in): a rewarded video on a screen without a reward");
            break;
    }
}

// The initialiser is a comma expression: the three hooks are assigned while this constant is
// initialised, and its own value is simply the last operand, true.
[[maybe_unused]] const bool shopHooked = (
    PermitShopHook::downloadStatus = []() -> engine::Routine {
        // The card is looked up at each call and not kept, so the hook follows whichever shop
        // exists then. With no card the caller gets an empty routine.
        PermitSquareController* card = shopCard();
        return card ? card->downloadStatus() : engine::Routine{};
    },
    PermitShopHook::refreshCard =
        [] {
            if (PermitSquareController* card = shopCard()) card->RefreshPermitSquare(false);
        },
    PermitShopHook::rewardVideo = grantVideoReward, true);

std::string localised(const std::string& key) {
    LocalizationManager* l = LocalizationManager::instance.get();
    return l ? l->GetLocalizedValue(key) : key;
}
}  // namespace

// The cast gives null when no permit screen is registered, and also when the screen found there is
// of another type.
PermitScreenController* PermitScreenController::current() {
    UIManager* ui = MenuController::ui_manager.get();
    return ui ? dynamic_cast<PermitScreenController*>(ui->screen(ScreenNames::permit)) : nullptr;
}

void PermitScreenController::onOpen() {
    ispermit = true;
    if (UIManager* ui = MenuController::ui_manager.get()) {
        ui->setTitleKey("VLM_PermitShop");
        ui->showNextGroup(false);
        UIManager::show(ui->bottomBar, true);
        UIManager::show(ui->creditBarVertical, true);
    }
    for (std::size_t i = 0; i < permitCategories.size(); ++i)
        if (engine::Button* tab = permitCategories[i].get()) {
            // onOpen runs again at later openings; without the clear, one click would call
            // ChangePermitCategory several times.
            tab->onClick.clear();
            const int type = static_cast<int>(i);
            tab->onClick.subscribe(this, [this, type] { ChangePermitCategory(type); });
        }
    // Restores the category stored last, or 0 at first use. ChangePermitCategory returns at once
    // during a download, in which case the grid stays as it was.
    ChangePermitCategory(engine::Prefs::getInt(kCategoryKey, 0));
    if (ownCareerButtons_.empty()) ownCareerButtons_ = careerCategoryButtons;
    // Without a loan the shop's own row comes back, which undoes the loan of an earlier opening.
    if (!borrowed_) careerCategoryButtons = ownCareerButtons_;
    for (std::size_t i = 0; i < careerCategoryButtons.size(); ++i)
        if (engine::Button* tab = careerCategoryButtons[i].get()) {
            // Lent tabs lose their earlier click handlers here as well, so whoever lent them has
            // to subscribe again.
            tab->onClick.clear();
            const int k = static_cast<int>(i);
            tab->onClick.subscribe(this, [this, k] { ButtonClicked(k); });
        }
    // Coming from the main menu (0) or free drive (2) gives the white look with four columns.
    // Other values give the yellow career look with three, since the grid then moves aside for the
    // side tabs.
    const bool white = previousScreenValue == 0 || previousScreenValue == 2;
    UIManager::show(whiteBG, white);
    UIManager::show(yellowBG, !white);
    UIManager::show(careerTabs, !white && !borrowed_);
    // A loan lasts for one opening. The flag is dropped after its last use here, so the next
    // onOpen restores the own row unless the tabs are lent again.
    borrowed_ = false;
    if (engine::Object* grid = contentArea.get())
        if (auto* layout = grid->getComponent<engine::GridLayoutGroup>())
            layout->constraintCount = white ? 4 : 3;
    placeGrid(white);
    if (!white) Selection(2);
}

// Takes effect at the next onOpen, which wires the clicks and drops the flag, so it has to be
// called before the screen is shown.
void PermitScreenController::borrowCareerSidePanel(std::vector<engine::Ref<engine::Button>> tabs) {
    careerCategoryButtons = std::move(tabs);
    borrowed_ = true;
}

void PermitScreenController::placeGrid(bool white) {
    engine::Object* grid = contentArea.get();
    auto* rect = grid ? grid->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // The original x is read once and both looks are computed from it. Adding to the current x
    // would push the grid further right at each career opening. With an original x of 40 the
    // career look gives 340 and the white look 40 again.
    if (!gridPlaced_) {
        gridX_ = rect->anchoredPosition.x;
        gridPlaced_ = true;
    }
    rect->anchoredPosition.x = white ? gridX_ : gridX_ + kCareerStrip;
}

void PermitScreenController::onBackButtonPressed() {
    // Without a card Back does nothing at all, not even clear ispermit.
    if (!psController) return;
    ispermit = false;
    if (queueDownloading()) return;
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

void PermitScreenController::update() {
    if (UIManager* ui = MenuController::ui_manager.get(); ui && ui->takeBackKey(ScreenNames::permit))
        onBackButtonPressed();
    // Developers: the key L shows the chosen permit's model in the preview scene.
    if (ispermit && world().developer() && engine::Input::of(world()).getKeyDown(engine::Key::L) &&
        !queueDownloading())
        PreviewScene::open(world(), currentPermit ? currentPermit->permitId : PreviewScene::kDefaultPermit);
}

void PermitScreenController::ChangePermitCategory(int type) {
    if (queueDownloading()) return;
    // The number may come from a stored preference, so a value below 0 or above Camera falls back
    // to 0. That value is then stored, which replaces the bad one.
    if (type < 0 || type > static_cast<int>(PermitCategory::Camera)) type = 0;
    currentCategory = static_cast<PermitCategory>(type);
    engine::Prefs::setInt(kCategoryKey, type);
    const UIManager* ui = MenuController::ui_manager.get();
    for (std::size_t i = 0; i < permitCategories.size(); ++i)
        if (engine::Button* tab = permitCategories[i].get()) {
            const bool chosen = static_cast<int>(i) == type;
            if (auto* image = tab->getComponent<engine::Image>())
                image->color = chosen && ui ? ui->sel : UIManager::unSel;
            if (engine::Text* label = tabLabel(*tab))
                label->color = chosen ? engine::colors::white : engine::colors::black;
        }
    // The grid must be rebuilt first: the selection below indexes temp_sample and permitButtons,
    // which still belong to the former category until then.
    buildGrid();
    // What is stored is a grid position, not a permit id. The grid order depends on the permits'
    // states, so after a purchase or a download the same position can mean another permit.
    PermitButtonClicked(engine::Prefs::getInt(permitKey(type), 0), true);
}

void PermitScreenController::buildGrid() {
    // The old buttons go and both lists are emptied before the early return below, so the lists
    // stay equally long even when nothing can be built.
    for (const auto& b : permitButtons)
        if (PermitButtonData* button = b.get()) button->object().destroy();
    permitButtons.clear();
    temp_sample.clear();
    PermitController* permits = MainController::permitController.get();
    PermitButtonData* templ = sample.get();
    engine::Object* grid = contentArea.get();
    if (!permits || !templ || !grid) return;
    std::vector<Permit*> list = permits->getPermitsByCategory(currentCategory);
    permits->GetPermitOrderLowtoHigh(list);
    // Purchased with a package missing, unlocked, dependent, purchased and usable; `none` is not
    // listed. A content id that names no catalogue entry is not counted as missing.
    auto purchased = [](const Permit* p, bool missing) {
        return p->state == PermitState::purchased && PermitSquareController::missingPackages(*p) == missing;
    };
    // One pass per group keeps the manager's sorting inside each group. If the sorted list is A
    // (purchased, usable), B (unlocked), C (dependent) and D (purchased, package missing), the
    // grid becomes D, B, C, A.
    for (int group = 0; group < 4; ++group)
        for (Permit* p : list) {
            const bool in = group == 0   ? purchased(p, true)
                            : group == 1 ? p->state == PermitState::unlocked
                            : group == 2 ? p->state == PermitState::dependent
                                         : purchased(p, false);
            if (in) temp_sample.push_back(p);
        }
    for (std::size_t k = 0; k < temp_sample.size(); ++k) {
        Permit* p = temp_sample[k];
        engine::Object* copy = world().instantiate(templ->object(), grid);
        // The copy is switched on explicitly, so the template itself can stay inactive in the
        // scene.
        copy->setActive(true);
        copy->name = p->object().name;
        auto* button = copy->getComponent<PermitButtonData>();
        permitButtons.push_back(button);
        if (engine::Image* status = button->status.get()) status->object().setActive(true);
        // Set before PermitStatus below, because _PermitStatus passes over a button without a
        // permit.
        button->permit = p;
        if (engine::Image* icon = button->icon.get()) icon->sprite = p->icon;
        // Marks the buttons built so far, this one included, which is why the button is already in
        // the list. It also leaves the manager's dependentList filled for permit k, until the
        // selection that follows refills it.
        PermitStatus(static_cast<int>(k), permitButtons);
        if (engine::Button* b = button->button.get()) {
            if (engine::Text* name = button->name.get())
                name->text = engine::upperCase(localised(p->object().name));
            b->onClick.clear();
            // The handler keeps the position by value; it stays right because buttons and permits
            // are replaced together.
            const int index = static_cast<int>(k);
            b->onClick.subscribe(this, [this, index] { PermitButtonClicked(index, true); });
        }
    }
}

void PermitScreenController::PermitButtonClicked(int clickedPermit, bool) {
    // Selecting redraws the card, and for a permit with missing packages offerContent empties and
    // refills the installer's assetList. That must not happen while the queue is working through
    // the list.
    if (queueDownloading()) return;
    const int count = static_cast<int>(permitButtons.size());
    PermitSquareController* card = psController.get();
    if (count == 0) {
        // An empty category selects nothing and shows no card.
        currentPermit = nullptr;
        if (card) card->hide();
        return;
    }
    // A remembered position from another grid order may lie beyond this grid.
    if (clickedPermit < 0 || clickedPermit >= count) clickedPermit = 0;
    currentPermitButton = clickedPermit;
    Permit* p = temp_sample[static_cast<std::size_t>(clickedPermit)];
    currentPermit = p;
    // The card finds its permit by this id, so it has to be set before RefreshPermitSquare below.
    PermitController::currentPermitID = p->permitId;
    engine::Prefs::setInt(permitKey(static_cast<int>(currentCategory)), clickedPermit);
    RefreshButtonColor(clickedPermit);
    if (card) {
        card->RefreshPermitSquare(false);
        card->arrangeDependencyPermits();
    }
    // Must stay last: arranging the prerequisites refills dependentList, and this call fills it
    // once more for the selected permit. purchaseFunc reads what is left here when the player
    // later clicks Unlock.
    PermitStatus(clickedPermit, permitButtons);
}

// The index picks the permit whose dependencies are collected, while the marks are redrawn for the
// whole list passed in. An index outside the grid leaves dependentList empty.
void PermitScreenController::PermitStatus(int _permitValue,
                                          const std::vector<engine::Ref<PermitButtonData>>& buttonData) {
    if (PermitController* permits = MainController::permitController.get()) {
        permits->dependentList.clear();
        if (_permitValue >= 0 && _permitValue < static_cast<int>(temp_sample.size()))
            permits->CheckDependency(*temp_sample[static_cast<std::size_t>(_permitValue)]);
    }
    _PermitStatus(buttonData);
}

// True if a direct prerequisite is itself still dependent. Deeper levels are not searched, null
// entries are skipped, and a permit without prerequisites gives false.
bool PermitScreenController::isStateCheck(const Permit& permit_sample) const {
    return std::any_of(permit_sample.dependency.begin(), permit_sample.dependency.end(), [](const auto& d) {
        const Permit* p = d.get();
        return p && p->state == PermitState::dependent;
    });
}

// A sprite number outside statusStates keeps the old sprite, but the colour is still set.
void PermitScreenController::markButton(PermitButtonData& button, int sprite, engine::Color colour) {
    engine::Image* status = button.status.get();
    if (!status) return;
    if (sprite >= 0 && static_cast<std::size_t>(sprite) < statusStates.size())
        status->sprite = statusStates[static_cast<std::size_t>(sprite)];
    status->color = colour;
}

// The tests run in order and a later match overwrites an earlier mark. Take a player at level 4
// with 10 gems. A dependent permit for level 4 and 5 gems is first marked red, then green if none
// of its direct prerequisites is dependent. An unlocked permit for level 6 is red, as 6 > 4 + 1.
// An unlocked one for level 5 matches no test and keeps the mark it had.
void PermitScreenController::_PermitStatus(const std::vector<engine::Ref<PermitButtonData>>& buttonData) {
    const PlayerData* d = MainController::playerdata.get();
    const int L = d ? d->driverLevel : 0;
    const int G = d ? d->availableGems : 0;
    for (const auto& b : buttonData) {
        PermitButtonData* button = b.get();
        const Permit* p = button ? button->permit.get() : nullptr;
        if (!p) continue;
        const bool reachable = p->minimumDriverLevel <= L && p->gems <= G;
        if (p->minimumDriverLevel > L + 1 || p->state == PermitState::dependent) {
            markButton(*button, 0, kRed);
            if (!isStateCheck(*p) && reachable) markButton(*button, 1, kGreen);
        }
        if (p->state == PermitState::unlocked && reachable) markButton(*button, 1, kGreen);
        // Comes last so that an owned permit far above the player's level loses the red mark set
        // above.
        if (p->state == PermitState::purchased)
            markButton(*button, PermitSquareController::missingPackages(*p) ? 2 : 3, kYellow);
    }
}

void PermitScreenController::RefreshButtonColor(int k) {
    const UIManager* ui = MenuController::ui_manager.get();
    for (std::size_t i = 0; i < permitButtons.size(); ++i)
        if (PermitButtonData* b = permitButtons[i].get())
            if (engine::Button* button = b->button.get())
                if (auto* image = button->getComponent<engine::Image>())
                    image->color = static_cast<int>(i) == k && ui ? ui->sel : permitGrey;
}

void PermitScreenController::ButtonClicked(int i) {
    UIManager* ui = MenuController::ui_manager.get();
    if (ui && i == 0) ui->ShowScreen(ScreenNames::career);
    if (ui && i == 1) {
        // The career screen opens on its profile page.
        engine::log::debug("permit shop: the career profile page is asked for");
        // The profile page is asked for before ShowScreen, so the request is in place when the
        // career screen opens.
        if (CareerPageHook::profileNext) CareerPageHook::profileNext();
        ui->ShowScreen(ScreenNames::career);
    }
    ispermit = true;
    Selection(i);
}

void PermitScreenController::Selection(int k) {
    const UIManager* ui = MenuController::ui_manager.get();
    for (std::size_t i = 0; i < careerCategoryButtons.size(); ++i)
        if (engine::Button* tab = careerCategoryButtons[i].get())
            if (auto* image = tab->getComponent<engine::Image>())
                image->color = static_cast<int>(i) == k && ui ? ui->sel : UIManager::unSel;
}

// Searches the grid as built, that is, the current category alone; callers switch the category
// first.
int PermitScreenController::buttonOf(int permitId) const {
    for (std::size_t k = 0; k < temp_sample.size(); ++k)
        if (temp_sample[k]->permitId == permitId) return static_cast<int>(k);
    return -1;
}

void PermitScreenController::OpenOn(PermitCategory category, int permitId) {
    PermitScreenController* shop = current();
    UIManager* ui = MenuController::ui_manager.get();
    if (!shop || !ui) {
        engine::log::debug("permit shop: none to open for permit " + std::to_string(permitId));
        return;
    }
    // Values up to 2 become 2, so Back leads to free drive; 3 is kept and leads to the career
    // screen.
    if (previousScreenValue <= 2) previousScreenValue = 2;
    // Category and position are chosen before the screen is shown. Both calls store their choice
    // in the preferences, and onOpen reads these again, so the wanted permit stays selected. If
    // the permit is not in the grid, the category's remembered selection stands.
    shop->ChangePermitCategory(static_cast<int>(category));
    if (const int k = shop->buttonOf(permitId); k >= 0) shop->PermitButtonClicked(k, true);
    ui->ShowScreen(ScreenNames::permit);
}
