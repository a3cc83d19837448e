/*
 * Turns presses on a locomotive's cab buttons into movement of the desk parts, light changes and
 * train actions. Initialize has to run first: it makes this the current controller, completes the
 * canvas, fetches the permits and binds the buttons, and until then update does nothing. Keys
 * click the same buttons as the mouse, so both take one path, which ends in
 * ComponentControlAccessPurchased for an owned item or in the permit offer for a locked one.
 * Pause, stop, pantograph and camera events decide whether the canvas shows, and update repaints
 * buttons whose status or permit has changed.
 */
#include "game/trains/CabController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/EnumNames.h"
#include "engine/input/Input.h"
#include "game/cab/PantographState.h"
#include "game/cab/PauseHook.h"
#include "game/core/Agenda.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/UiParts.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/trains/InteriorData.h"
#include "game/trains/PantoAnim.h"
#include "game/trains/PantographData.h"
#include "game/trains/TrainData.h"
#include "game/trains/WiperAnimData.h"

namespace {

struct ItemLook {
    CabItemCategory category;
    const char* caption;
    // Key::None leaves the item without a shortcut, so update skips it and its button is the one
    // way to press it.
    engine::Key key;
};
// The cab canvas's buttons, top to bottom, with their keys. The door item gets none: the doors are
// worked at stops, while the canvas is hidden, by the door panel's button (O); its part on the desk
// follows the doors.
constexpr ItemLook kLooks[] = {
    {CabItemCategory::headLight, "HEADLIGHT (J)", engine::Key::J},
    {CabItemCategory::cabLight, "CAB LIGHT (K)", engine::Key::K},
    {CabItemCategory::instLight, "INSTRUMENTS (N)", engine::Key::N},
    {CabItemCategory::wiper, "WIPER (I)", engine::Key::I},
    {CabItemCategory::pantograph, "PANTOGRAPH (P)", engine::Key::P},
    {CabItemCategory::emergencybrake, "EMERG. BRAKE", engine::Key::None},
};

// Null for a category outside the table, such as door or horn; Initialize then lays out no button,
// and bind has nothing to do unless the content supplied one.
const ItemLook* lookOf(CabItemCategory c) {
    for (const ItemLook& l : kLooks)
        if (l.category == c) return &l;
    return nullptr;
}

const char* statusName(CabObject::status s) {
    switch (s) {
        case CabObject::status::off:
            return "off";
        case CabObject::status::changing:
            return "changing";
        case CabObject::status::on:
            return "on";
    }
    return "";
}

const TrainData* playerTrain() {
    return Game::player ? Game::player->getComponent<TrainData>() : nullptr;
}

// Takes the first vehicle of the player's pattern. It is null without a player, without TrainData,
// with an empty pattern or with an empty first slot, so callers test it.
engine::Object* locomotive() {
    const TrainData* train = playerTrain();
    if (!train || train->TrainPattern.empty() || !train->TrainPattern[0]) return nullptr;
    return &train->TrainPattern[0]->object();
}

void reportTask(AgendaType type) {
    if (RunEvaluationHook::completedTask) RunEvaluationHook::completedTask(static_cast<int>(type), 0);
}

// An unset slot answers with the caller's default. The callers choose defaults that do not hide
// the canvas: no overlay, a path, doors settled.
bool ask(const std::function<bool()>& f, bool otherwise) {
    return f ? f() : otherwise;
}

constexpr engine::Color kOff{0.16f, 0.17f, 0.2f, 0.9f};
constexpr engine::Color kOn{0.85f, 0.62f, 0.15f, 0.95f};
constexpr engine::Color kMoving{0.55f, 0.45f, 0.2f, 0.95f};
constexpr engine::Color kLocked{0.3f, 0.3f, 0.33f, 0.75f};

}  // namespace

CabController* CabController::current() {
    return current_.get();
}

// The slots are static and would outlive the scene that filled them. Once cleared, ask falls back
// to its defaults and a press on a locked item is only logged.
void CabController::reset() {
    current_ = nullptr;
    offerPermit = nullptr;
    doorPress = nullptr;
    emergencyBrake = nullptr;
    doorTaskHandled = nullptr;
    overlayActive = nullptr;
    pathOpen = nullptr;
}

// With two items of one category the earlier in cabObjects wins, so a shortcut key reaches that
// one alone.
CabObject* CabController::item(CabItemCategory category) const {
    for (const auto& o : cabObjects)
        if (o && o->_itemCategory == category) return o.get();
    return nullptr;
}

bool CabController::canvasShown() const {
    const engine::Canvas* c = CabCanvas.get();
    return c && c->enabled();
}

void CabController::buildCanvas() {
    engine::Object* canvas = uiparts::canvas("CabCanvas", &object(), 7);
    CabCanvas = canvas->getComponent<engine::Canvas>();
    if (!canvasContainer) {
        // The zero size is provisional: Initialize stretches the panel over the canvas.
        engine::Object* panel =
            uiparts::rect("canvasContainer", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        canvasContainer = panel;
    }
}

void CabController::Initialize() {
    current_ = this;
    if (!CabCanvas) buildCanvas();
    if (engine::Object* c = container.get()) c->setActive(true);
    if (engine::Object* panel = canvasContainer.get()) {
        panel->setActive(true);
        // A panel from the content may hang elsewhere with its own offset, turn or scale, so it is
        // moved under the canvas and its local transform cleared before it is stretched.
        panel->setParent(&CabCanvas->object(), false);
        panel->transform.localPosition = glm::vec3(0.0f);
        panel->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        panel->transform.localScale = glm::vec3(1.0f);
        if (auto* r = panel->getComponent<engine::RectTransform>()) r->stretch();
    }
    // Must be filled before the loop below, because bind looks permits up in temp. Without a
    // permit controller it stays empty and bind attaches no handlers.
    temp.clear();
    if (PermitController* permits = MainController::permitController.get())
        temp = permits->getPermitsByCategory(PermitCategory::Feature);
    // One canvas button per item that has none, laid out in a column at the left.
    int row = 0;
    for (const auto& ref : cabObjects) {
        CabObject* obj = ref.get();
        if (!obj) continue;
        obj->cabcontroller = this;
        // The status is set without moving the 3D part; from off, the next press of an owned item
        // takes the Enable branch.
        obj->_status = CabObject::status::off;
        if (!obj->cabButton) obj->cabButton = obj->getComponent<engine::Button>();
        if (!obj->cabButton)
            if (const ItemLook* look = lookOf(obj->_itemCategory)) {
                // row advances only when a button is made, so items that bring their own leave no
                // gap: the vertical offsets run 170, 212, 254 and so on.
                engine::Object* b =
                    uiparts::rect(std::string("Cab_") + look->caption, canvasContainer.get(), {0.0f, 0.0f},
                                  {82.0f, 170.0f + 42.0f * static_cast<float>(row++)}, {150.0f, 36.0f});
                uiparts::image(b, kOff);
                uiparts::text("caption", b, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 36.0f}, look->caption, 13,
                              engine::colors::white);
                obj->cabButton = b->addComponent<engine::Button>();
            }
        bind(*obj);
    }
    // -1 matches no shown state, so the showStatus call that follows colours every button once.
    shownStatus_.assign(cabObjects.size(), -1);
    showStatus();
    initialised = true;
    engine::log::debug("cab: " + std::to_string(cabObjects.size()) + " items");
}

// Attaches a handler only when the item's permit is in temp and both its moving part and its light
// part are set; otherwise the button keeps the handlers it had.
void CabController::bind(CabObject& obj) {
    engine::Button* button = obj.cabButton.get();
    if (!button) return;
    for (const Permit* p : temp) {
        if (!p || p->permitId != obj.permit_id || !obj.cabControl || !obj.cabComponent) continue;
        // Clearing first lets bind be called again after a permit changes state without one press
        // firing two handlers. It also drops handlers that others had subscribed.
        button->onClick.clear();
        // The handlers capture a Ref instead of the plain reference and test it at press time, so
        // an empty one makes the press do nothing.
        engine::Ref<CabObject> keep(&obj);
        switch (p->state) {
            case PermitState::purchased:
                button->onClick.subscribe(this, [this, keep] {
                    if (CabObject* o = keep.get()) ComponentControlAccessPurchased(*o);
                });
                break;
            case PermitState::dependent:
                button->onClick.subscribe(this, [this, keep] {
                    if (CabObject* o = keep.get()) ComponentControlAccessDependent(*o);
                });
                break;
            case PermitState::unlocked:
                button->onClick.subscribe(this, [this, keep] {
                    if (CabObject* o = keep.get()) ComponentControlAccessUnlocked(*o);
                });
                break;
            // With this state the button has just been cleared and gets no handler, so a press
            // does nothing.
            case PermitState::none:
                break;
        }
    }
}

// Reads the permit again at press time, so an item bought since bind works at once without being
// bound anew. An unknown permit id passes null to the offer.
void CabController::pressOrOffer(CabObject& obj) {
    const PermitController* permits = MainController::permitController.get();
    Permit* permit = permits ? permits->GetPermit(obj.permit_id) : nullptr;
    if (permit && permit->state == PermitState::purchased) {
        ComponentControlAccessPurchased(obj);
        return;
    }
    engine::log::debug("cab: " + std::string(engine::enumName(obj._itemCategory)) +
                       " is locked; the offer of " + (permit ? permit->name : std::string("its permit")) +
                       " opens");
    if (offerPermit) offerPermit(permit, &obj);
}

void CabController::ComponentControlAccessDependent(CabObject& obj) {
    pressOrOffer(obj);
}

void CabController::ComponentControlAccessUnlocked(CabObject& obj) {
    pressOrOffer(obj);
}

// Plays the click and moves the parts first, then does the category's action, because the
// instrument light reads the status that the move has just set.
void CabController::ComponentControlAccessPurchased(CabObject& obj) {
    CabControl* control = obj.cabControl.get();
    CabComponent* light = obj.cabComponent.get();
    if (control)
        if (engine::AudioSource* click = control->controlsAudio.get()) click->play();
    // Anything but off counts as engaged. A press while a knob or lever is still changing
    // therefore calls Disable, which moveTo drops, and the running turn carries on.
    if (obj._status != CabObject::status::off) {
        if (control) control->Disable(obj);
        if (light) light->Disable(obj);
    } else {
        if (control) control->Enable(obj);
        if (light) light->Enable(obj);
    }
    const bool career = Game::gamemode == GameMode::career_mode;
    switch (obj._itemCategory) {
        case CabItemCategory::door:
            if (doorPress) doorPress();
            break;
        case CabItemCategory::emergencybrake:
            if (emergencyBrake) emergencyBrake();
            break;
        case CabItemCategory::pantograph:
            // Pantograph and wiper tasks count in career mode only, while the two light tasks
            // below are reported in every mode.
            if (career) reportTask(AgendaType::Pantograph);
            // Every vehicle of the pattern that has a pantograph is worked, not just the first
            // one; the wipers below are looked for on the locomotive alone.
            if (const TrainData* train = playerTrain())
                for (const auto& v : train->TrainPattern)
                    if (const auto* p = v ? v->getComponent<PantographData>() : nullptr)
                        if (PantoAnim* panto = p->panto.get()) panto->PantoMovement();
            break;
        case CabItemCategory::wiper:
            if (career) reportTask(AgendaType::Wiper);
            if (engine::Object* loco = locomotive())
                if (const auto* wipers = loco->getComponent<WiperAnimData>())
                    for (const auto& w : wipers->_wiperanim)
                        if (WiperAnim* wiper = w.get()) wiper->WiperMovement();
            break;
        case CabItemCategory::headLight:
            reportTask(AgendaType::Headlight);
            break;
        case CabItemCategory::cabLight:
            reportTask(AgendaType::Cabinlight);
            break;
        case CabItemCategory::instLight:
            if (engine::Object* loco = locomotive())
                if (auto* interior = loco->getComponent<InteriorData>())
                    if (obj._status != CabObject::status::changing)
                        interior->lightInstruments(obj._status == CabObject::status::on);
            break;
        default:
            break;
    }
    // Reached for every category, including those without an action of their own.
    if (GameData* data = Game::gameData.get()) data->usedPermitGameplayGiven(obj.permit_id);
    engine::log::debug("cab: " + std::string(engine::enumName(obj._itemCategory)) + " pressed, now " +
                       statusName(obj._status));
    showStatus();
}

void CabController::ThrottleControlFunc(float accCounterTranslation) {
    if (engine::Object* lever = throttleControl.get())
        if (auto* control = lever->getComponent<CabControl>()) control->leverTo(accCounterTranslation);
}

void CabController::BrakeControlFunc(float brakeCounterTranslation) {
    if (engine::Object* lever = brakeControl.get())
        if (auto* control = lever->getComponent<CabControl>()) control->leverTo(brakeCounterTranslation);
}

void CabController::setCanvas(bool shown) {
    if (engine::Canvas* c = CabCanvas.get(); c && c->enabled() != shown) c->setEnabled(shown);
}

// One reason is enough to hide the canvas, so it returns only when all of them are gone.
bool CabController::heldBack(bool isPause) {
    return isPause || ask(overlayActive, false) || !ask(pathOpen, true) || !ask(doorTaskHandled, true) ||
           PantographState::pantographStarting;
}

void CabController::PauseEventFired(bool isPause) {
    const bool hidden = heldBack(isPause);
    if (hidden) {
        // Runs whenever the canvas is held back, which can also be the case when a pause has just
        // ended.
        RunEvaluationHook::call(RunEvaluationHook::showCards);
        RunEvaluationHook::dequeue(34);
    }
    setCanvas(!hidden);
}

void CabController::StationStopEventFired(bool isStopped) {
    const bool overlay = ask(overlayActive, false);
    if (!overlay) {
        if (engine::Button* b = fwd_rev_CabObj_btn.get()) b->object().setActive(!isStopped);
        setCanvas(!isStopped);
    }
    // On departure this line has the last word: the canvas just shown is hidden again if there is
    // no path or door work is pending.
    if (!isStopped) setCanvas(!overlay && ask(pathOpen, true) && ask(doorTaskHandled, true));
}

// heldBack also tests pantographStarting, so that flag has to be cleared before this call or the
// canvas stays hidden.
void CabController::PantographRaised() {
    const bool paused = PauseHook::isPaused && PauseHook::isPaused();
    if (!heldBack(paused)) setCanvas(true);
}

void CabController::RenderCamEventFired(bool isRenderCam) {
    setCanvas(!isRenderCam);
}

void CabController::showStatus() {
    const PermitController* permits = MainController::permitController.get();
    for (std::size_t i = 0; i < cabObjects.size() && i < shownStatus_.size(); ++i) {
        const CabObject* obj = cabObjects[i].get();
        engine::Button* b = obj ? obj->cabButton.get() : nullptr;
        if (!b) continue;
        const Permit* p = permits ? permits->GetPermit(obj->permit_id) : nullptr;
        const bool owned = p && p->state == PermitState::purchased;
        // 3 stands beside the status values 0 to 2 and means not owned. A locked item thus keeps
        // one value whatever its status, and its image is touched again only once the permit is
        // bought.
        const int shown = owned ? static_cast<int>(obj->_status) : 3;
        if (shownStatus_[i] == shown) continue;
        shownStatus_[i] = shown;
        if (auto* image = b->getComponent<engine::Image>())
            image->color = !owned ? kLocked
                           : obj->_status == CabObject::status::on
                               ? kOn
                               : (obj->_status == CabObject::status::changing ? kMoving : kOff);
    }
}

void CabController::update() {
    // Each locomotive can carry a controller, but only the one initialised last reads the keys.
    if (!initialised || current_.get() != this) return;
    engine::Input& in = engine::Input::instance();
    for (const ItemLook& look : kLooks)
        if (look.key != engine::Key::None && in.getKeyDown(look.key))
            if (CabObject* obj = item(look.category))
                if (engine::Button* b = obj->cabButton.get(); b && canvasShown()) b->click();
    // A knob or lever that moves, or a permit bought, shows on its button.
    showStatus();
}
