/*
 * Holds the paused state of a drive and keeps everything that depends on it in step: the button,
 * the menu canvas, the time scale, the volume and the subscribers of pauseEvent. Init must run
 * first; it makes this the current menu, installs the pause query, builds the menu if none is set
 * and connects the buttons. Clicks, the Esc key and the exit all change the state through
 * PauseBtn.
 */
#include "game/presentation/PauseMenuManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/cab/PauseHook.h"
#include "game/content/AdScript.h"
#include "game/content/DynamicLoad.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/UiParts.h"
#include "game/evaluation/TripEndHook.h"

ENGINE_REGISTER_COMPONENT(PauseMenuManager)

namespace {
engine::Button* menuButton(const char* name, engine::Object* parent, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, const char* caption, engine::Color color) {
    return uiparts::button(name, parent, anchor, position, size, caption, color);
}
}  // namespace

void PauseMenuManager::buildMenu() {
    // The pause button lives on a canvas of its own, so that disabling the menu's canvas keeps it.
    engine::Object* bar = uiparts::canvas("PauseButtonCanvas", &object(), 20);
    pause_btn = menuButton("pause_btn", bar, {0.0f, 1.0f}, {70.0f, -120.0f}, {110.0f, 44.0f}, "PAUSE (Esc)",
                           {0.2f, 0.2f, 0.25f, 0.85f});
    // Sort order 30 against the button canvas's 20 puts the menu on top.
    engine::Object* menu = uiparts::canvas("PauseMenu", &object(), 30);
    uiparts::image(uiparts::rect("shade", menu, {0.5f, 0.5f}, {0.0f, 0.0f}, {4000.0f, 4000.0f}),
                   {0.0f, 0.0f, 0.0f, 0.55f});
    engine::Object* buttons =
        uiparts::rect("ButtonContainer", menu, {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 260.0f});
    uiparts::image(buttons, {0.12f, 0.12f, 0.16f, 0.95f});
    uiparts::text("title", buttons, {0.5f, 1.0f}, {0.0f, -36.0f}, {300.0f, 40.0f}, "PAUSED", 28,
                  engine::colors::white);
    resume_btn = menuButton("resume_btn", buttons, {0.5f, 0.5f}, {0.0f, 10.0f}, {240.0f, 56.0f}, "RESUME",
                            {0.2f, 0.55f, 0.3f, 1.0f});
    exit_btn = menuButton("exit_btn", buttons, {0.5f, 0.5f}, {0.0f, -70.0f}, {240.0f, 56.0f}, "EXIT TRIP",
                          {0.6f, 0.2f, 0.2f, 1.0f});
    ButtonContainer = buttons;
    // Init tests this handle, so once it is set the menu is not built a second time.
    pauseMenu = menu->getComponent<engine::Canvas>();
}

PauseMenuManager* PauseMenuManager::current() {
    return active_.get();
}

void PauseMenuManager::reset() {
    active_ = nullptr;
}

void PauseMenuManager::Init() {
    active_ = this;
    // The query is stored outside this component, so it captures a handle and tests it at each
    // call: an empty handle reads as not paused.
    engine::Ref<PauseMenuManager> self(this);
    PauseHook::isPaused = [self] { return self && self->is_pause; };
    if (!pauseMenu) buildMenu();
    if (engine::Canvas* menu = pauseMenu.get()) menu->setEnabled(false);
    is_pause = false;
    if (engine::Button* b = pause_btn.get()) b->object().setActive(true);
    if (engine::Button* b = pause_btn.get()) b->onClick.subscribe(this, [this] { PauseBtn(true); });
    if (engine::Button* b = resume_btn.get()) b->onClick.subscribe(this, [this] { PauseBtn(false); });
    if (engine::Button* b = exit_btn.get()) b->onClick.subscribe(this, [this] { ExitBtn(); });
    if (engine::Object* p = permit.get()) p->setActive(false);
    // The canvas above the loader goes to order 100, over the pause button's 20 and the menu's 30.
    if (DynamicLoad* load = MainController::dynamicLoad.get())
        if (engine::Object* parent = load->object().parent())
            if (auto* canvas = parent->getComponent<engine::Canvas>()) canvas->sortOrder = 100;
}

// The flag is set first because the lines below read it. Subscribers are told last, when the
// button, menu, time and sound are already in the new state.
void PauseMenuManager::PauseBtn(bool check) {
    is_pause = check;
    if (engine::Button* b = pause_btn.get()) b->object().setActive(!is_pause);
    if (engine::Canvas* menu = pauseMenu.get()) menu->setEnabled(is_pause);
    engine::Time::setTimeScale(is_pause ? 0.0f : 1.0f);
    // Resuming returns to the master volume and not to 1, so a lower volume setting survives a
    // pause.
    engine::AudioListener::setVolume(is_pause ? 0.0f : Game::masterVolume);
    if (!check) {
        if (engine::Object* buttons = ButtonContainer.get())
            buttons->transform.localPosition = glm::vec3(0.0f);
        if (engine::Object* p = permit.get()) p->setActive(false);
    }
    engine::log::debug(is_pause ? "paused" : "resumed");
    if (pauseEvent.hasSubscribers()) pauseEvent.raise(is_pause);
}

void PauseMenuManager::ExitBtn() {
    // An ad is asked for on even counts only: 0, 2 and 4 show one, 1 and 3 do not.
    if (MainController::gameplayed % 2 == 0)
        if (AdScript* ads = MainController::adObject.get()) ads->ShowInterstitial();
    engine::AudioListener::setVolume(Game::masterVolume);
    engine::Time::setTimeScale(1.0f);
    // Leaving goes through a normal resume, so pauseEvent subscribers hear false and time runs
    // again before the trip's end starts.
    PauseBtn(false);
    TripEndHook::startEndGame(*this, 0);
}

void PauseMenuManager::ClimaxEventFired(bool isClimax) {
    if (engine::Button* b = pause_btn.get()) b->object().setActive(!isClimax);
}

void PauseMenuManager::update() {
    if (!engine::Input::instance().getKeyDown(engine::Key::Escape)) return;
    engine::Button* b = pause_btn.get();
    // Resuming is tested first: PauseBtn hides the button while paused, so the second branch could
    // not be reached then. That branch reads the same active flag that ClimaxEventFired clears,
    // which is how hiding the button also stops Esc from pausing.
    if (is_pause) {
        PauseBtn(false);
    } else if (b && b->object().activeSelf()) {
        PauseBtn(true);
    }
}
