/*
 * Runs the main menu: opening it refreshes shared state, binds the buttons and starts the card
 * animation, and a click shows another screen and resets the cards. The animation is a chain of
 * routines: swipe goes through the vertical cards, then the horizontal ones, starting a roulette
 * for each and waiting on the shared flag `active`, which roulette sets at its start and clears at
 * its end. The handle `swiping` names the current round, so that buttonReset can stop it.
 */
#include "game/menus/MainMenuScreenController.h"

#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/services/GameServices.h"
#include "game/content/DynamicLoad.h"
#include "game/core/FeatureManager.h"
#include "game/core/GooglePlayService.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerDetails.h"
#include "game/menus/MenuController.h"
#include "game/menus/OptionsLanguageScreenController.h"
#include "game/menus/PermitScreenController.h"

ENGINE_REGISTER_COMPONENT(MainMenuScreenController)

bool MainMenuScreenController::isgoogle = true;

namespace {
// The size of a rectangle in its parent's units (a root canvas: its reference or the screen).
glm::vec2 rectSize(const engine::Object* o);
// The recursion with rectSize climbs to the topmost object, whose parent size is taken as 1920 x
// 1080.
glm::vec2 parentSize(const engine::Object& o) {
    return o.parent() ? rectSize(o.parent()) : glm::vec2(1920.0f, 1080.0f);
}
glm::vec2 rectSize(const engine::Object* o) {
    if (!o) return glm::vec2(0.0f);
    const auto* rt = o->getComponent<engine::RectTransform>();
    if (!rt) return parentSize(*o);
    // The anchors give a share of the parent and sizeDelta adds to it: anchors 0 to 1 across a
    // 1920 wide parent with a sizeDelta of -120 give 1800. An object without a RectTransform
    // passes its parent's size on unchanged.
    return parentSize(*o) * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
}
}  // namespace

void MainMenuScreenController::onOpen() {
    try {
        // Routines left from an earlier opening must end before swipe starts again below, or two
        // rounds would move the same cards and share `active`.
        stopAllRoutines();
        if (LocalizationManager* words = LocalizationManager::instance.get()) {
            const int language = OptionsLanguageScreenController::checkedLanguage(*MainController::optionData,
                                                                                  words->languageName.size());
            startRoutine(words->LoadLocalizedText(words->languageName[static_cast<std::size_t>(language)]),
                         "LocalizationManager::LoadLocalizedText");
        }
        if (DynamicLoad* load = MainController::dynamicLoad.get()) load->CloseLoadingScreen();
        if (PlayerDetails* details = MainController::playerDetails.get()) details->menuTimer();
        PermitScreenController::previousScreenValue = 0;
        UIManager* ui = MenuController::ui_manager.get();
        if (ui) {
            UIManager::show(ui->bottomBar, false);
            UIManager::show(ui->creditBarHorizontal, true);
        }
        for (std::size_t k = 0; k < menuButtons.size(); ++k) {
            if (engine::Button* b = menuButtons[k].get()) {
                b->onClick.clear();
                b->onClick.subscribe(this, [this, k] { ButtonClicked(static_cast<int>(k)); });
            }
        }
        swiping = startRoutine(swipe(), "MainMenuScreenController::swipe");
        if (PermitController* permits = MainController::permitController.get()) permits->PermitCheckStatus();
        // isgoogle drops once this branch is entered, even with no service object to ask. If the
        // player is already signed in, the branch is skipped and the flag stays set.
        if (!engine::GameServices::current().isSignedIn() && isgoogle) {
            if (GooglePlayService* services = MainController::googlePlayService.get())
                startRoutine(services->SignIn(), "GooglePlayService::SignIn");
            isgoogle = false;
        }
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void MainMenuScreenController::onClose() {
    for (const auto& b : menuButtons)
        if (engine::Button* button = b.get()) button->onClick.clear();
}

void MainMenuScreenController::update() {
    if (UIManager* ui = MenuController::ui_manager.get(); ui && ui->takeBackKey(ScreenNames::mainmenu))
        ExitGame();
}

void MainMenuScreenController::ButtonClicked(int i) {
    if (UIManager* ui = MenuController::ui_manager.get()) ui->ShowScreen(static_cast<ScreenNames>(i + 1));
    buttonReset();
}

// Roulette takes the position it finds as the card's rest place, so the cards go back to zero
// here. Only the coordinate that roulette moves is reset: y for vertical cards, x for horizontal
// ones.
void MainMenuScreenController::buttonReset() {
    for (const auto& c : VerticalScrollContent)
        if (engine::RectTransform* rt = c.get()) rt->anchoredPosition.y = 0.0f;
    for (const auto& c : HorizontalScrollContent)
        if (engine::RectTransform* rt = c.get()) rt->anchoredPosition.x = 0.0f;
    active = false;
    stopRoutine(swiping);
}

void MainMenuScreenController::ExitGame() {
    if (UIManager* ui = MenuController::ui_manager.get())
        ui->AskConfirmation(
            kQuitQuestion, [this] { Exit_YesGame(); }, [this] { Exit_NoGame(); });
}

void MainMenuScreenController::Exit_YesGame() {
    world().quit(0);
}

void MainMenuScreenController::Exit_NoGame() {
    if (UIManager* ui = MenuController::ui_manager.get()) ui->HideConfirmation();
}

// One round of the animation. A 1080 unit slide at 2400 units a second takes about 0.45 seconds,
// so such a card needs roughly 0.3 + 0.45 + 3 + 0.45 = 4.2 seconds. The `while (active)` loops
// hold the next card back until the current one has returned.
engine::Routine MainMenuScreenController::swipe() {
    co_await engine::seconds(kFirstWait);
    for (const auto& c : VerticalScrollContent) {
        co_await engine::seconds(kCardWait);
        startRoutine(VerticalRoulette(c), "MainMenuScreenController::VerticalRoulette");
        while (active) co_await engine::nextFrame();
    }
    for (const auto& c : HorizontalScrollContent) {
        co_await engine::seconds(kCardWait);
        startRoutine(HorizontalRoulette(c), "MainMenuScreenController::HorizontalRoulette");
        while (active) co_await engine::nextFrame();
    }
    // The next round is a new routine, and its handle must replace the old one for buttonReset to
    // stop the right round. With both lists empty, the first wait still keeps the rounds two
    // seconds apart.
    swiping = startRoutine(swipe(), "MainMenuScreenController::swipe");
}

engine::Routine MainMenuScreenController::VerticalRoulette(engine::Ref<engine::RectTransform> content) {
    const engine::Object* parent = content ? content->object().parent() : nullptr;
    // The distance is the height of the content's grandparent. Empty content gives 0, and roulette
    // then returns at once.
    return roulette(content, 1, rectSize(parent ? parent->parent() : nullptr).y);
}

engine::Routine MainMenuScreenController::HorizontalRoulette(engine::Ref<engine::RectTransform> content) {
    const engine::Object* parent = content ? content->object().parent() : nullptr;
    // Negative, so the card leaves towards smaller x and returns towards larger x.
    return roulette(content, 0, -rectSize(parent ? parent->parent() : nullptr).x);
}

engine::Routine MainMenuScreenController::roulette(engine::Ref<engine::RectTransform> content, int axis,
                                                   float distance) {
    active = true;
    if (!content) {
        active = false;
        co_return;
    }
    // Multiplying by dir lets the same two loops serve both directions. A distance of 0 counts as
    // positive and skips both loops, leaving only the hold.
    const float dir = distance >= 0.0f ? 1.0f : -1.0f;
    auto at = [&]() -> float& { return content->anchoredPosition[axis]; };
    const float rest = at();
    const float target = rest + distance;
    // Out: the value moves by frame time x 40 x 60 a frame until the card reaches the target.
    float v = rest;
    // The position is written before v advances, so the first frame shows the card at rest. With
    // frames of 0.02 seconds a step is 48 units: on the way to 1080 the card is drawn at 1056,
    // then 1104, and the line after the loop sets it to exactly 1080. The content is tested again
    // after each wait because it may have gone meanwhile.
    while (content && (at() - target) * dir < 0.0f) {
        at() = v;
        v += dir * engine::Time::deltaTime() * kSpeed;
        co_await engine::nextFrame();
    }
    if (!content) co_return;
    at() = target;
    co_await engine::seconds(kHold);
    v = at();
    while (content && (at() - rest) * dir > 0.0f) {
        at() = v;
        v -= dir * engine::Time::deltaTime() * kSpeed;
        co_await engine::nextFrame();
    }
    if (!content) co_return;
    // Set exactly, since the last step may pass the rest place and the error would add up over the
    // rounds.
    at() = rest;
    active = false;
}
