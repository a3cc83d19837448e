/*
 * Runs the menu's screens and the chrome they share. Init loads the options and the player's
 * profile, fills the counters and opens the first screen; from then on ShowScreen closes the
 * current screen and opens the next, and the Back and Next buttons are passed to whichever screen
 * is current. Screens share one back key, claimed through takeBackKey, and one confirmation panel,
 * whose answers are replaced with each question.
 */
#include "game/menus/UIManager.h"

#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Ads.h"
#include "engine/ui/Canvas.h"
#include "game/core/FeatureManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/menus/OptionsScreenController.h"

ENGINE_REGISTER_COMPONENT(UIManager)

bool UIManager::isFirst = false;

// The enum value is the index into MenuScreens, so the list must keep the enum's order. A value
// past the end or an empty slot gives null.
ScreenType* UIManager::screen(ScreenNames name) const {
    const auto i = static_cast<std::size_t>(name);
    return i < MenuScreens.size() ? MenuScreens[i].get() : nullptr;
}

// Only the canvas is switched and the object's active state is left alone, so being hidden does
// not by itself stop a screen's component; that is why the back key is checked against the screen
// name.
void UIManager::setCanvasEnabled(ScreenType& s, bool enabled) {
    if (engine::Canvas* canvas = s.getComponent<engine::Canvas>()) canvas->setEnabled(enabled);
}

void UIManager::show(const engine::Ref<engine::Object>& o, bool shown) {
    if (engine::Object* object = o.get()) object->setActive(shown);
}

void UIManager::showNextGroup(bool shown) {
    if (engine::Button* next = nextB.get())
        if (engine::Object* group = next->object().parent()) group->setActive(shown);
}

void UIManager::setTitleKey(std::string_view key) {
    engine::Text* title = bottomBarText.get();
    if (!title) return;
    LocalizationManager* words = LocalizationManager::instance.get();
    // Without a localisation manager the raw key is shown as the title.
    title->text = words ? words->GetLocalizedValue(key) : std::string(key);
}

bool UIManager::backKeyFor(ScreenNames name) const {
    // While an advertisement plays, the back key is its panel's.
    return _currentScreenNames == name && engine::Input::of(world()).getKeyDown(engine::Key::Escape) &&
           !engine::Ads::current().onShow();
}

bool UIManager::takeBackKey(ScreenNames name) {
    const long long frame = engine::Time::frameCount();
    // One press serves one caller per frame. Otherwise a screen that handles Back by opening
    // another could have the new screen, now current, react to the same press later in that frame.
    if (backKeyTaken_ == frame || !backKeyFor(name)) return false;
    backKeyTaken_ = frame;
    return true;
}

void UIManager::start() {
    // A crash report names the screen the player was on; once the menu is gone it names none.
    FeatureManager::currentScreenName = [self = engine::Ref<UIManager>(this)]() -> std::string {
        const UIManager* ui = self.get();
        return ui && ui->screenShown() ? std::string(engine::enumName(ui->_currentScreenNames))
                                       : std::string();
    };
    if (isFirst && !initStarted_) startRoutine(Init(), "UIManager::Init");
}

engine::Routine UIManager::Init() {
    initStarted_ = true;
    // Every canvas starts disabled, because ShowScreen disables only the screen it leaves and
    // would not hide others left enabled in the scene.
    for (const auto& s : MenuScreens)
        if (ScreenType* screen = s.get()) setCanvasEnabled(*screen, false);
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    try {
        show(bottomBar, true);
        if (engine::Button* next = nextB.get())
            next->onClick.subscribe(this, [this] { onNextButtonPressed(); });
        if (engine::Button* back = backB.get())
            back->onClick.subscribe(this, [this] { onBackButtonPresssed(); });
        show(bottomBar, false);

        MainController::optionData->DeSerializeOptionData();
        if (!MainController::playerdata) MainController::playerdata = std::make_shared<PlayerData>();
        // The profile must be loaded before the counters below read it and before the first screen
        // opens.
        MainController::playerdata->DeSerializedPlayerData();
        // The chrome's counters start from the saved profile, every time the menus come up (after a
        // drive too); a balance that changes later refreshes them itself.
        const PlayerData& p = *MainController::playerdata;
        auto showAll = [](const std::vector<engine::Ref<engine::Text>>& texts, int value) {
            for (const auto& ref : texts)
                if (engine::Text* t = ref.get()) t->text = std::to_string(value);
        };
        showAll(creditText, p.availableCredits);
        showAll(gemText, p.availableGems);
        showAll(driverLevelText, p.driverLevel);
        if (OptionsScreenController* options = optionsScreenController.get()) options->InitPages();
        ShowScreen(MainController::lastPlayedCareer ? ScreenNames::career : ScreenNames::mainmenu);
        isFirst = true;
    } catch (const std::exception& e) {
        // A failure anywhere above is reported and ends the setup; initStarted_ stays set, so this
        // instance does not try again.
        FeatureManager::SendEmail(e.what());
    }
}

void UIManager::ShowScreen(ScreenNames name) {
    // Both credit bars go first, so that a screen wanting one can show it in onOpen.
    show(creditBarVertical, false);
    show(creditBarHorizontal, false);
    ScreenType* next = screen(name);
    // The name changes before onClose runs, so the closing screen already sees the new one as
    // current.
    _currentScreenNames = name;
    if (ScreenType* current = currentScreen.get()) {
        previousScreen = current;
        current->onClose();
        setCanvasEnabled(*current, false);
    }
    // Set before onOpen, so Back and Next already reach the new screen while it opens. With no
    // such screen it becomes null and both buttons do nothing.
    currentScreen = next;
    if (next) {
        setCanvasEnabled(*next, true);
        next->onOpen();
    } else {
        engine::log::warning(std::string("the menu has no screen \"") + std::string(engine::enumName(name)) +
                             "\"");
    }
    _previousScreenNames = _currentScreenNames;
    engine::log::debug(std::string("menu screen ") + std::string(engine::enumName(name)) + " open");
    if (name == ScreenNames::mainmenu) engine::log::debug("main menu open");
    screenOpened.raise(name);
}

void UIManager::onBackButtonPresssed() {
    if (ScreenType* s = currentScreen.get()) s->onBackButtonPressed();
}

void UIManager::onNextButtonPressed() {
    if (ScreenType* s = currentScreen.get()) s->onNextButtonPressed();
}

void UIManager::AskConfirmation(const std::string& question, std::function<void()> yes,
                                std::function<void()> no) {
    if (engine::Text* text = exitcontainerText.get()) text->text = question;
    show(extitContainer, true);
    if (engine::Button* b = exitYes.get()) {
        // Handlers of the previous question are dropped first; otherwise a click would also run
        // the earlier answer. The panel stays up after a click until HideConfirmation is called.
        b->onClick.clear();
        b->onClick.subscribe(this, std::move(yes));
    }
    if (engine::Button* b = exitNo.get()) {
        b->onClick.clear();
        b->onClick.subscribe(this, std::move(no));
    }
}

void UIManager::HideConfirmation() {
    show(extitContainer, false);
}
