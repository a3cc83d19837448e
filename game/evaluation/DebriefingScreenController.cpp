/*
 * Runs the debriefing from the trip's outcome to the return to the main menu.
 * DebriefController::awake() finds the frame and calls Initialize(), which records the outcome,
 * fills the header and opens the first stage. Next is passed on to the stage held in
 * currentSubScreen; the main-menu button saves the profile and the permits before scene 1 is
 * opened. update() lets Enter press whichever button is shown, and NextPageButton() slides the
 * stage parent up to a page.
 */
#include "game/evaluation/DebriefingScreenController.h"

#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Prefs.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/content/DynamicLoad.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerHistory.h"
#include "game/core/SimulationData.h"
#include "game/evaluation/DebriefController.h"

ENGINE_REGISTER_COMPONENT(DebriefingScreenController)
ENGINE_REGISTER_COMPONENT(DebriefController)

engine::Ref<DebriefingScreenController> DebriefController::dbControl;

// Without the object or its component, dbControl is left empty and nothing is initialised, so
// users of dbControl must check it.
void DebriefController::awake() {
    engine::Object* frame = world().find("Debriefing");
    DebriefingScreenController* screen = frame ? frame->getComponent<DebriefingScreenController>() : nullptr;
    dbControl = screen;
    if (screen) screen->Initialize();
}

float DebriefingScreenController::Remap(float value, float from1, float to1, float from2, float to2) {
    // Maps linearly without clamping: 50 from 0..100 to 0..1 gives 0.5, and 150 gives 1.5. from1
    // and to1 must differ, as their difference is the divisor.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

namespace {
// Switches the button's parent, not the button, so a button placed without a holder of its own
// would hide whatever it sits in.
void showButton(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.get())
        if (engine::Object* holder = button->object().parent()) holder->setActive(on);
}

bool buttonShown(const engine::Ref<engine::Button>& b) {
    const engine::Button* button = b.get();
    const engine::Object* holder = button ? button->object().parent() : nullptr;
    return holder && holder->activeInHierarchy();
}
}  // namespace

void DebriefingScreenController::showNext(bool next) {
    showButton(NextB, next);
    showButton(MainMenuB, !next);
}

void DebriefingScreenController::setHeader(int level, int credits, int gems) {
    if (engine::Text* t = driverLevel.get()) t->text = std::to_string(level);
    if (engine::Text* t = totalCredits.get()) t->text = std::to_string(credits);
    if (engine::Text* t = gemLevel.get()) t->text = std::to_string(gems);
}

void DebriefingScreenController::Initialize() {
    try {
        GameData* data = Game::gameData.get();
        // 22 is the one outcome handled as a completed trip; any other value takes the failed
        // branch.
        if (MainController::endResult == 22) {
            engine::Prefs::setInt("firstgame", 1);
            // The career file and the history are touched in career mode with career data loaded;
            // a completed trip in another mode changes just the preference and the header.
            if (Game::gamemode == GameMode::career_mode && data && data->careerData) {
                data->careerData->IsSucess = true;
                if (CareerSimulationData* career = MainController::simulationData.get())
                    if (engine::Status saved = career->SerializedCreerData(); !saved)
                        engine::log::warning("debriefing: the career file was not saved: " + saved.error());
                if (PlayerHistory* history = MainController::playerHistory.get())
                    history->SimulationCompleted();
            }
            if (engine::Text* t = resultText.get()) t->text = "TRIP COMPLETED";
            if (engine::Image* i = resultIcon.get(); i && !resultIcons.empty()) i->sprite = resultIcons[0];
        } else {
            isover = true;
            if (engine::Text* t = resultText.get()) t->text = "TRIP FAILED";
            if (engine::Image* i = resultIcon.get(); i && resultIcons.size() > 1) i->sprite = resultIcons[1];
        }
        engine::log::debug(std::string("debriefing: ") + (isover ? "TRIP FAILED" : "TRIP COMPLETED") +
                           " (outcome " + std::to_string(MainController::endResult) + ")");
        if (engine::Object* c = container.get()) c->setActive(true);
        debriefSubScreenNames = DebriefingSubScreenNames::Stage1;
        if (engine::Button* b = NextB.get()) b->onClick.subscribe(this, [this] { onNextButtonPressed(); });
        if (engine::Button* b = MainMenuB.get())
            b->onClick.subscribe(this, [this] { onMainMenuButtonPressed(); });
        // Both buttons stay hidden until showNext() picks one, so Enter has nothing to press
        // before that.
        showButton(NextB, false);
        showButton(MainMenuB, false);
        if (const PlayerData* p = MainController::playerdata.get())
            setHeader(p->driverLevel, p->availableCredits, p->availableGems);
        if (engine::Object* stages = stageParentGO.get()) stages->setActive(true);
        ShowSubScreen(DebriefingSubScreenNames::Stage1);
        // Closed last, when the header is filled and the first stage has been opened behind the
        // loading screen.
        if (DynamicLoad* load = MainController::dynamicLoad.get()) load->CloseLoadingScreen();
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void DebriefingScreenController::ShowSubScreen(DebriefingSubScreenNames stage) {
    // A negative value turns into a huge index in this cast, so the check below rejects it too. A
    // rejected stage leaves the current and previous screens as they were.
    const auto i = static_cast<std::size_t>(stage);
    if (i >= SubMenuScreens.size()) return;
    previousSubScreen = currentSubScreen;
    currentSubScreen = SubMenuScreens[i];
    if (ScreenType* s = currentSubScreen.get()) s->onOpen();
}

void DebriefingScreenController::onNextButtonPressed() {
    try {
        if (ScreenType* s = currentSubScreen.get()) s->onNextButtonPressed();
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void DebriefingScreenController::onMainMenuButtonPressed() {
    try {
        // The profile is written before the scene changes. A failed save is logged, and the way
        // back to the menu goes on.
        if (PlayerData* p = MainController::playerdata.get())
            if (engine::Status saved = p->SerializedPlayerData(); !saved)
                engine::log::warning("debriefing: the profile was not saved: " + saved.error());
        if (PermitController* permits = MainController::permitController.get()) permits->PermitSerialize();
        debriefSubScreenNames = DebriefingSubScreenNames::Stage1;
        engine::log::debug("debriefing: back to the main menu");
        if (DynamicLoad* load = MainController::dynamicLoad.get()) {
            load->Initialize();
            load->OpenScene(1);
        } else {
            // Without a loader the world opens the same scene directly.
            world().loadScene(1);
        }
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

float DebriefingScreenController::pageHeight() const {
    const engine::Object* stages = stageParentGO.get();
    const auto* r = stages ? stages->getComponent<engine::RectTransform>() : nullptr;
    return r ? r->anchoredPosition.y : 0.0f;
}

// Sets the same height in the rect and in the transform so the two agree; x goes back to 0 in
// both.
void DebriefingScreenController::setPageHeight(float y) {
    engine::Object* stages = stageParentGO.get();
    if (!stages) return;
    if (auto* r = stages->getComponent<engine::RectTransform>()) r->anchoredPosition = {0.0f, y};
    stages->transform.localPosition = {0.0f, y, 0.0f};
}

engine::Routine DebriefingScreenController::NextPageButton(int multiply) {
    // The target is counted from the start position, not from the current page: 2 means two page
    // heights in total, wherever the slide begins.
    const float target = static_cast<float>(multiply) * kPageHeight;
    for (;;) {
        const float y = pageHeight();
        if (y >= target) break;
        const float next = y + engine::Time::deltaTime() * kSlideSpeed;
        // The last step is cut to the target: with 5 pixels left and a step of 12, the parent
        // stops at the target instead of 7 beyond it.
        setPageHeight(next < target ? next : target);
        if (next >= target) break;
        co_await engine::nextFrame();
    }
    // Also reached when the parent already stood at or above the target; one that stood higher is
    // set back down to it at once.
    setPageHeight(target);
}

void DebriefingScreenController::update() {
    engine::Input& in = engine::Input::instance();
    if (!in.getKeyDown(engine::Key::Return) && !in.getKeyDown(engine::Key::KeypadEnter)) return;
    // The else matters: if the click on Next brings up the main-menu button, the same key press
    // does not go on to click that one.
    if (buttonShown(NextB)) {
        if (engine::Button* b = NextB.get()) b->click();
    } else if (buttonShown(MainMenuB)) {
        if (engine::Button* b = MainMenuB.get()) b->click();
    }
}
