/*
 * Turns mouse drags and keys into throttle and brake counts of up to 100 and passes them as
 * fractions to the panel's levers, the cab's levers and the train sound. Init finds the cab,
 * builds the panel and subscribes to the stop event; MyUpdate then reads, clamps and redraws frame
 * by frame. Lever input is taken only while the panel is visible, so the pause, camera and stop
 * handlers control it by showing or hiding the panel.
 */
#include "game/cab/DrivingController.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/cab/DoorScript.h"
#include "game/cab/HornButton.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/cab/StationStopController.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/UiParts.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/evaluation/TripEndHook.h"
#include "game/presentation/HintHook.h"
#include "game/presentation/WaitingTrainHook.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"

ENGINE_REGISTER_COMPONENT(DrivingController)

namespace {
// The lever panel's layout, in pixels of the reference screen from its bottom-right corner.
constexpr glm::vec2 kLeverSize{56.0f, 300.0f};
constexpr glm::vec2 kHandleSize{84.0f, 26.0f};
// Each lever group is 96 pixels wide (56 + 40) and the two lie 110 apart, which leaves a gap of
// 14. A wider track needs these offsets moved too.
constexpr float kThrottleX = -190.0f;
constexpr float kBrakeX = -80.0f;
constexpr float kLeverY = 260.0f;

// Returns the track, the area where a drag must start, and gives the handle through handleOut. The
// handle is the track's child, so its anchor is a fraction of the track's height.
engine::Object* lever(const char* name, engine::Object* panel, float x, engine::Color track,
                      engine::Color handle, engine::Object*& handleOut, const char* caption) {
    engine::Object* group = uiparts::rect(std::string(name) + "Lever", panel, {1.0f, 0.0f}, {x, kLeverY},
                                          kLeverSize + glm::vec2(40.0f, 60.0f));
    engine::Object* collider =
        uiparts::rect(std::string(name) + "Collider", group, {0.5f, 0.5f}, {0.0f, -10.0f}, kLeverSize);
    uiparts::image(collider, track);
    handleOut = uiparts::rect(name, collider, {0.5f, 0.0f}, {0.0f, 0.0f}, kHandleSize);
    uiparts::image(handleOut, handle);
    uiparts::text("caption", group, {0.5f, 1.0f}, {0.0f, -12.0f}, {120.0f, 24.0f}, caption, 16,
                  engine::colors::white);
    return collider;
}

// A handle sits at its fraction of the lever's height.
void placeHandle(engine::Object* handle, float fraction) {
    if (!handle) return;
    // Equal anchors move the handle without stretching it: 0.25 puts it 75 pixels up the 300 pixel
    // track.
    if (auto* r = handle->getComponent<engine::RectTransform>())
        r->anchorMin = r->anchorMax = glm::vec2(0.5f, std::clamp(fraction, 0.0f, 1.0f));
}

void rotateZ(engine::Object* o, float degrees) {
    if (o) o->transform.localRotation = engine::eulerToQuat({0.0f, 0.0f, degrees});
}

}  // namespace

DrivingController* DrivingController::current() {
    return active_.get();
}

void DrivingController::reset() {
    active_ = nullptr;
}

// Takes the first row whose limit lies above the aspect ratio, so the rows must stay in ascending
// order. 16:9 is about 1.778: it passes 1.71, stops at 1.78 and gives 1.22. A ratio equal to a
// limit falls to the next row, and 2.3 or wider gets 0.711.
float DrivingController::hudSizeFor(float aspect) {
    static constexpr std::pair<float, float> table[] = {{1.26f, 1.74f}, {1.34f, 1.66f}, {1.51f, 1.46f},
                                                        {1.61f, 1.37f}, {1.71f, 1.28f}, {1.78f, 1.22f},
                                                        {1.89f, 1.16f}, {2.1f, 1.09f},  {2.3f, 1.0f}};
    for (const auto& [below, size] : table)
        if (aspect < below) return size;
    return 0.711f;
}

void DrivingController::AspectRatioAssign() {
    if (engine::Camera* camera = Camera_HUD.get()) {
        const float h = static_cast<float>(engine::Screen::height());
        // A height of 0 can't be divided by; the ratio then counts as 1, which gives 1.74.
        camera->orthographicSize =
            hudSizeFor(h > 0.0f ? static_cast<float>(engine::Screen::width()) / h : 1.0f);
    }
}

void DrivingController::buildPanel() {
    engine::Object* canvas = uiparts::canvas("LeverCanvas", &object(), 10);
    engine::Object* panel = uiparts::rect("container", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    panel->getComponent<engine::RectTransform>()->stretch();
    container = panel;
    engine::Object* hud = engine::createObject("Camera_HUD", canvas);
    auto* camera = hud->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->tag = "HUD";
    camera->cullingMask = 0;
    camera->clearFlags = engine::CameraClearFlags::Nothing;
    camera->setEnabled(false);  // the panel is drawn as UI; the camera only keeps its size
    Camera_HUD = camera;

    engine::Object* handle = nullptr;
    accCollider = lever("accelerator", panel, kThrottleX, {0.15f, 0.15f, 0.15f, 0.85f},
                        {0.2f, 0.8f, 0.3f, 1.0f}, handle, "THROTTLE");
    accelerator = handle;
    brakeCollider = lever("brake", panel, kBrakeX, {0.15f, 0.15f, 0.15f, 0.85f}, {0.9f, 0.3f, 0.2f, 1.0f},
                          handle, "BRAKE");
    brake = handle;
    // This is the group around the brake track, not the handle, so Init can hide track, handle and
    // caption in one call.
    brakeHandle = brakeCollider->parent();

    engine::Object* bar = uiparts::rect("meterFrame", panel, {1.0f, 0.0f}, {-135.0f, 70.0f}, {230.0f, 18.0f});
    uiparts::image(bar, {0.1f, 0.1f, 0.1f, 0.8f});
    // The pivot on the left edge makes the bar grow to the right as its x scale follows the
    // throttle: 0.5 shows 115 of the 230 pixels.
    meter = uiparts::rect("meter", bar, {0.0f, 0.5f}, {0.0f, 0.0f}, {230.0f, 18.0f}, {0.0f, 0.5f});
    uiparts::image(meter.get(), {0.2f, 0.8f, 0.3f, 1.0f});
    meter->transform.localScale = glm::vec3(0.0f, 1.0f, 1.0f);

    // The reverser button (the cab's, shown while the train stands) and the emergency brake.
    engine::Object* reverser =
        uiparts::rect("fwd_rev_CabObj_btn", panel, {1.0f, 0.0f}, {-300.0f, 130.0f}, {110.0f, 44.0f});
    uiparts::image(reverser, {0.25f, 0.25f, 0.3f, 0.9f});
    auto* button = reverser->addComponent<engine::Button>();
    // Both captions share one place, and FwdRevBtnFunc keeps one of them active: the direction the
    // next press will choose.
    fwd_img = &uiparts::text("fwd_img", reverser, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 44.0f}, "FWD (F)", 16,
                             engine::colors::white)
                   ->object();
    rev_img = &uiparts::text("rev_img", reverser, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 44.0f}, "REV (F)", 16,
                             engine::colors::white)
                   ->object();
    // A button the cab already has is kept. Init attaches the click to whichever one the cab holds
    // after this.
    if (CabController* c = cab_.get(); c && !c->fwd_rev_CabObj_btn) c->fwd_rev_CabObj_btn = button;

    engine::Object* emergency =
        uiparts::rect("emergencyBrake", panel, {1.0f, 0.0f}, {-300.0f, 70.0f}, {110.0f, 44.0f});
    uiparts::image(emergency, {0.75f, 0.1f, 0.1f, 0.9f});
    uiparts::text("caption", emergency, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 44.0f}, "EMERG. (Space)", 14,
                  engine::colors::white);
    emergency->addComponent<engine::Button>()->onClick.subscribe(this, [this] { EmergencyBrakeBtnFunc(); });

    engine::Object* horn =
        uiparts::rect("hornButton", panel, {1.0f, 0.0f}, {-300.0f, 190.0f}, {110.0f, 44.0f});
    uiparts::image(horn, {0.3f, 0.3f, 0.2f, 0.9f});
    uiparts::text("caption", horn, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 44.0f}, "HORN (H)", 16,
                  engine::colors::white);
    horn->addComponent<HornButton>();
}

// The order matters: the cab is looked up under this object's present parent, so that must come
// before the move to GameScene, and before buildPanel, which may hand the cab its reverser button.
void DrivingController::Init() {
    active_ = this;
    if (engine::Object* body = object().parent())
        if (engine::Object* c = body->child("CabController")) cab_ = c->getComponent<CabController>();
    if (!container) buildPanel();
    AspectRatioAssign();
    showContainer(false);
    // The pause menu's and the overlay's notifications are wired by the registry.
    if (PlayerTrainManager* supervisor = Game::playerTrainManager.get())
        if (StationStopController* stops = supervisor->stationStopController.get())
            stationStop_ =
                stops->StationStopEvent.subscribe(this, [this](bool s) { StationStopEventFired(s); });
    isReverseImage = false;
    accCounter = brakeCounter = accCounterTranslation = brakeCounterTranslation = 0.0f;
    oldAccCounter = oldBrakeCounter = 0.0f;
    if (CabController* c = cab_.get())
        if (engine::Button* b = c->fwd_rev_CabObj_btn.get())
            b->onClick.subscribe(this, [this] { FwdRevBtnFunc(false, 0); });
    // With k at 1 this sets the captions and the cab's part without reversing the train.
    FwdRevBtnFunc(true, 1);
    if (engine::Object* h = brakeHandle.get()) h->setActive(PlayerTrainManager::Accelsimple == 1);
    object().setParent(Game::GameScene.get(), false);
    transform().localPosition = glm::vec3(0.0f);
    transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    transform().localScale = glm::vec3(1.0f);
}

bool DrivingController::hits(const engine::Object* collider, glm::vec2 p) const {
    return collider && uiparts::hits(*collider, p);
}

void DrivingController::horn() {
    engine::Input& in = engine::Input::instance();
    if (in.getKeyDown(engine::Key::H)) HornButton::soundHorn();
    if (in.getKeyUp(engine::Key::H)) HornButton::stopHorn();
}

// The train sound follows the levers: the engine the throttle, the squeal the brake above 0.01.
void DrivingController::feedTrainSound() const {
    const PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    TrainSoundManager* sound = supervisor ? supervisor->soundManager.get() : nullptr;
    if (!sound) return;
    sound->throttle = accCounterTranslation;
    // A released brake rests at 1 count, a fraction of 0.01, and must stay silent; the strict
    // comparison turns it into 0.
    sound->braking = brakeCounterTranslation > 0.01f ? brakeCounterTranslation : 0.0f;
}

// Sets the drag's base along with the value, so the next drag continues from here. The range isn't
// checked; MyUpdate clamps after the keys.
void DrivingController::setThrottle(float counts) {
    accCounter = oldAccCounter = counts;
}

void DrivingController::setBrake(float counts) {
    brakeCounter = oldBrakeCounter = counts;
}

// Held keys move a lever by a rate per second, independent of the frame rate. A lever being
// dragged ignores its keys, since they would shift the base the drag is measured from.
void DrivingController::keyLevers() {
    engine::Input& in = engine::Input::instance();
    const float step = kKeyCountsPerSecond * engine::Time::deltaTime();
    if (!inputFlag) {
        if (in.getKey(engine::Key::W)) setThrottle(accCounter + step);
        if (in.getKey(engine::Key::S)) setThrottle(accCounter - step);
    }
    if (!binputFlag && PlayerTrainManager::Accelsimple == 1) {
        if (in.getKey(engine::Key::Up)) setBrake(brakeCounter + step);
        if (in.getKey(engine::Key::Down)) setBrake(brakeCounter - step);
    }
    if (in.getKeyDown(engine::Key::Space)) EmergencyBrakeBtnFunc();
    // The key clicks the button itself, so it works only while the button is visible and takes the
    // same path as the mouse.
    if (in.getKeyDown(engine::Key::F))
        if (CabController* c = cab_.get())
            if (engine::Button* b = c->fwd_rev_CabObj_btn.get(); b && b->object().activeInHierarchy())
                b->click();
}

// Horn and sound run even with the panel hidden, and the sound gets the fractions left by the
// previous pass. While the panel is hidden the rest is skipped and the levers keep their values.
void DrivingController::MyUpdate() {
    horn();
    feedTrainSound();
    engine::Object* panel = container.get();
    if (!panel || !panel->activeInHierarchy()) return;
    engine::Input& in = engine::Input::instance();
    const glm::vec2 touch = in.mousePosition();
    const float width = static_cast<float>(std::max(1, engine::Screen::width()));
    if (in.getMouseButtonDown(0)) {
        if (hits(accCollider.get(), touch)) {
            initPos = touch;
            inputFlag = true;
        }
        if (hits(brakeCollider.get(), touch)) {
            binitPos = touch;
            binputFlag = true;
        }
    }
    if (in.getMouseButton(0)) {
        if (inputFlag) {
            // The distance runs from the press point, not from the last frame. Starting at 60, a
            // diff of 55 makes 115, clamped to 100 below; pulled back to 45 it gives 105, still
            // 100, and the lever moves again only once diff is under 40.
            diff = accLeverFactor * (touch.y - initPos.y) / width;
            accCounter = oldAccCounter + diff;
        }
        if (binputFlag) {
            bdiff = brakingFactor * (touch.y - binitPos.y) / width;
            brakeCounter = oldBrakeCounter + bdiff;
        }
    }
    // Read before the flags are cleared, or the log below would miss the end of the drag.
    const bool dragEnds = in.getMouseButtonUp(0) && (inputFlag || binputFlag);
    if (in.getMouseButtonUp(0)) {
        oldAccCounter = std::fabs(accCounter);
        inputFlag = false;
        oldBrakeCounter = std::fabs(brakeCounter);
        binputFlag = false;
    }
    // Taken after the drag but before keys and clamps, so a later difference means one of those
    // changed the value.
    const float throttleBefore = accCounter;
    const float brakeBefore = brakeCounter;
    keyLevers();
    accCounter = std::clamp(accCounter, 0.0f, 100.0f);
    // The brake's lower end is 1, while Init leaves it at 0. The first pass with the panel visible
    // raises it, and that change draws the lever in its rest position.
    brakeCounter = std::clamp(brakeCounter, 1.0f, 100.0f);
    // A clamp outside a drag is a write too: the next drag starts from the clamped value.
    if (!inputFlag) oldAccCounter = accCounter;
    if (!binputFlag) oldBrakeCounter = brakeCounter;
    if (dragEnds || in.getKeyUp(engine::Key::W) || in.getKeyUp(engine::Key::S) ||
        in.getKeyUp(engine::Key::Up) || in.getKeyUp(engine::Key::Down))
        engine::log::debug("levers: throttle " + std::to_string(std::lrint(accCounter)) + ", brake " +
                           std::to_string(std::lrint(brakeCounter)));
    // The levers show a drag, and a key's or clamp's change as well.
    showShafts(inputFlag || accCounter != throttleBefore, binputFlag || brakeCounter != brakeBefore);
}

// Both fractions are refreshed on every call because the sound reads them, but a lever moves only
// if its flag is set. Throttle 50 gives 0.5: the handle turns to -45 degrees and sits half-way up.
void DrivingController::showShafts(bool throttle, bool brakeLever) {
    accCounterTranslation = accCounter / 100.0f;
    if (throttle) {
        rotateZ(accelerator.get(), -90.0f * accCounterTranslation);
        placeHandle(accelerator.get(), accCounterTranslation);
        if (engine::Object* m = meter.get()) {
            m->transform.localScale = glm::vec3(accCounterTranslation, 1.0f, 1.0f);
        }
    }
    brakeCounterTranslation = brakeCounter / 100.0f;
    if (brakeLever) {
        // Goes from 54.03 degrees at the rest fraction 0.01 to -42 degrees at full brake.
        rotateZ(brake.get(), 55.0f - 97.0f * brakeCounterTranslation);
        placeHandle(brake.get(), brakeCounterTranslation);
    }
    // The cab's 3D levers follow the panel's.
    if (CabController* c = cab_.get()) {
        if (throttle) c->ThrottleControlFunc(accCounterTranslation);
        if (brakeLever) c->BrakeControlFunc(brakeCounterTranslation);
    }
}

void DrivingController::shaftMovement() {
    showShafts(inputFlag, binputFlag);
}

// For counts set by code rather than by a drag: redraws both levers without looking at the drag
// flags.
void DrivingController::autoShaftMovement() {
    try {
        showShafts(true, true);
    } catch (const std::exception& e) {
        FeatureManager::handleException(e.what());
    }
}

// A click passes (false, 0) and reverses the train. Init passes (true, 1) and only refreshes the
// display. A stop passes (true, 0), which reverses only a train that is already reversed and so
// puts it back to forward.
void DrivingController::FwdRevBtnFunc(bool isDisplayOnly, int k) {
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    if (!isDisplayOnly || (k != 1 && isReverseImage)) {
        if (TrainController* train = supervisor ? supervisor->trainController.get() : nullptr) {
            train->reverseTrain();
            // The flag flips only together with the call to the train, so without a train
            // controller the captions keep the old direction.
            isReverseImage = !isReverseImage;
            engine::log::debug(std::string("reverser: ") + (isReverseImage ? "reversed" : "forward"));
        }
    }
    if (supervisor && (supervisor->playerPathStatus == PlayerPathStatus::station_missed ||
                       supervisor->playerPathStatus == PlayerPathStatus::signal_missed))
        HintHook::ask(HelpType::Reverse);
    // The cab's own reverser part follows the reverser.
    if (CabController* c = cab_.get()) {
        engine::Button* b = c->fwd_rev_CabObj_btn.get();
        // A CabObject on the button itself comes first; the cab's reverser item is the fallback.
        CabObject* item = b ? b->getComponent<CabObject>() : nullptr;
        if (!item) item = c->item(CabItemCategory::reverser);
        if (CabControl* part = item ? item->cabControl.get() : nullptr) {
            if (isReverseImage) {
                part->Enable(*item);
            } else {
                part->Disable(*item);
            }
        }
    }
    if (engine::Object* f = fwd_img.get()) f->setActive(isReverseImage);
    if (engine::Object* r = rev_img.get()) r->setActive(!isReverseImage);
}

void DrivingController::EmergencyBrakeBtnFunc() {
    // With the throttle at 0, or at a speed of 10 or less, the press is ignored and the brake
    // stays as it is.
    if (accCounter == 0.0f || PlayerTrainManager::speed <= 10.0f) return;
    setThrottle(0.0f);
    if (PlayerTrainManager::Accelsimple == 1) setBrake(100.0f);
    // MyUpdate's before-and-after comparison can't see a change made by a button click outside it,
    // so the levers are drawn here.
    autoShaftMovement();
    if (!TripEndHook::isStopping()) RunEvaluationHook::queue(12);
    engine::log::debug("emergency brake");
}

// Without a supervisor or path finder the answer is no; without a door controller the door work
// counts as done.
bool DrivingController::panelTestPasses() {
    PlayerTrainManager* supervisor = Game::playerTrainManager.get();
    TrainPathFinder* planner = supervisor ? supervisor->pathFinder.get() : nullptr;
    return !WaitingTrainHook::active() && planner &&
           planner->completion_state != PathCompletionState::no_path && DoorScript::taskHandled();
}

// Acts only on a change, so repeated calls don't fill the log. Hiding the panel also cuts off the
// lever, reverser and emergency keys, as MyUpdate returns early.
void DrivingController::showContainer(bool shown) {
    if (engine::Object* panel = container.get(); panel && panel->activeSelf() != shown) {
        panel->setActive(shown);
        engine::log::debug(std::string("lever panel ") + (shown ? "shown" : "hidden"));
    }
}

// The end of a pause doesn't always bring the levers back: with door work still open at a stop,
// the test fails and the panel stays hidden.
void DrivingController::PauseEventFired(bool isPause) {
    if (isPause) {
        showContainer(false);
    } else if (panelTestPasses()) {
        showContainer(true);
        HintHook::ask(HelpType::Accelerator);
    }
}

void DrivingController::RenderCamEventFired(bool isRenderCam) {
    showContainer(!isRenderCam);
}

void DrivingController::StationStopEventFired(bool isStopped) {
    // The departure banner waits for the train to move (one subscription at a time).
    if (DoorScript* doors = DoorScript::current(); doors && !departure_ && !WaitingTrainHook::active())
        departure_ = doors->DoorOpen_CloseEvent.subscribe(this, [this] { DepartureTime(); });
    if (isStopped) FwdRevBtnFunc(true, 0);
    showContainer(!isStopped);
    if (isStopped) return;
    HintHook::ask(HelpType::Accelerator);
    // The test has the last word and may hide the panel again.
    showContainer(panelTestPasses());
}

// The event repeats while the train moves, so the first call unsubscribes. Clearing departure_
// lets the next station event subscribe again.
void DrivingController::DepartureTime() {
    if (RunEvaluationHook::agendaTask) RunEvaluationHook::agendaTask(true);
    if (DoorScript* doors = DoorScript::current()) doors->DoorOpen_CloseEvent.unsubscribe(departure_);
    departure_ = {};
}
