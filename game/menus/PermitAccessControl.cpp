/*
 * Runs the offer from refusal to purchase. AssignListener shows the popup and binds Buy to one
 * permit and control, BuyPermit remembers both and opens the panel, and PurchaseCompleted later
 * reads them to choose between the camera and the cab. Initialize has to follow build and the
 * setting of pauseMenu, because it finds the canvas and makes the subscriptions.
 */
#include "game/menus/PermitAccessControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/UiParts.h"
#include "game/evaluation/EndController.h"
#include "game/menus/CollectivePermitInside.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/PauseMenuManager.h"
#include "game/trains/CabController.h"
#include "game/trains/CabObject.h"

ENGINE_REGISTER_COMPONENT(PermitAccessControl)

PermitAccessControl* PermitAccessControl::build(engine::Object& parent) {
    engine::Object* root = uiparts::canvas("PermitAccessControl", &parent, 25);
    auto* control = root->addComponent<PermitAccessControl>();
    engine::Object* popup = uiparts::rect("Popup", root, {0.5f, 1.0f}, {0.0f, -120.0f}, {440.0f, 96.0f});
    uiparts::image(popup, {0.1f, 0.12f, 0.16f, 0.92f});
    control->permitImage =
        uiparts::image(uiparts::rect("permitImage", popup, {0.0f, 0.5f}, {50.0f, 0.0f}, {70.0f, 70.0f}),
                       {0.6f, 0.65f, 0.73f, 1.0f});
    uiparts::text("caption", popup, {0.0f, 0.5f}, {200.0f, 20.0f}, {200.0f, 26.0f}, "Needs the permit", 16,
                  {0.7f, 0.75f, 0.82f, 1.0f}, engine::TextAnchor::MiddleLeft);
    control->permitName = uiparts::text("permitName", popup, {0.0f, 0.5f}, {200.0f, -12.0f}, {200.0f, 34.0f},
                                        "", 22, engine::colors::white, engine::TextAnchor::MiddleLeft);
    engine::Object* buy = uiparts::rect("button", popup, {1.0f, 0.5f}, {-60.0f, 0.0f}, {100.0f, 56.0f});
    uiparts::image(buy, {0.23f, 0.709f, 0.28f, 1.0f});
    uiparts::text("caption", buy, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 56.0f}, "BUY", 22,
                  engine::colors::white);
    // Buy has no handler yet: AssignListener binds it for each offer.
    control->button = buy->addComponent<engine::Button>();
    return control;
}

void PermitAccessControl::Initialize() {
    container = getComponent<engine::Canvas>();
    if (engine::Canvas* c = container.get()) c->setEnabled(false);
    if (PermitController* permits = MainController::permitController.get())
        purchaseSub_ = permits->purchaseCompleted.subscribe(this, [this] { PurchaseCompleted(); });
    if (PauseMenuManager* pause = pauseMenu.get())
        pauseSub_ = pause->pauseEvent.subscribe(this, [this](bool paused) { PauseGame(paused); });
}

void PermitAccessControl::onDestroy() {
    if (PermitController* permits = MainController::permitController.get())
        permits->purchaseCompleted.unsubscribe(purchaseSub_);
    if (PauseMenuManager* pause = pauseMenu.get()) pause->pauseEvent.unsubscribe(pauseSub_);
}

bool PermitAccessControl::shown() const {
    const engine::Canvas* c = container.get();
    return c && c->enabled();
}

// The permit may be null: the popup then shows an empty name, and Buy does nothing because
// BuyPermit returns early.
void PermitAccessControl::AssignListener(Permit* permit, CabObject* _obj) {
    // An earlier countdown must end here, or it would hide the new offer early: with offers at 0 s
    // and 1.5 s, the first timer would close the second popup after 0.5 s instead of 2 s.
    if (timetoDisplay) stopRoutine(timetoDisplay);
    if (engine::Canvas* c = container.get()) c->setEnabled(true);
    if (engine::Text* t = permitName.get()) t->text = permit ? permit->name : "";
    if (engine::Image* i = permitImage.get()) i->sprite = permit ? permit->icon : "";
    engine::log::debug("permit offer: " + std::string(permit ? permit->name : "a permit") + " is needed");
    timetoDisplay = startRoutine(timerToDisplay(), "PermitAccessControl.timerToDisplay");
    if (engine::Button* b = button.get()) {
        // Drops the previous offer's handler, so one press buys only the permit now shown.
        b->onClick.clear();
        engine::Ref<Permit> p(permit);
        engine::Ref<CabObject> control(_obj);
        b->onClick.subscribe(this, [this, p, control] { BuyPermit(p.get(), control.get()); });
    }
}

engine::Routine PermitAccessControl::timerToDisplay() {
    co_await engine::seconds(2.0f);
    if (engine::Canvas* c = container.get()) c->setEnabled(false);
}

// Hides the popup on pause and on resume alike. A countdown still running does no harm: it would
// only hide the canvas again, and a new offer stops it first.
void PermitAccessControl::PauseGame(bool) {
    if (engine::Canvas* c = container.get()) c->setEnabled(false);
}

void PermitAccessControl::BuyPermit(Permit* p, CabObject* _obj) {
    PermitController* permits = MainController::permitController.get();
    CollectivePermitInside* offer = panel.get();
    if (!p || !permits || !offer) return;
    // Stored for PurchaseCompleted, which receives no arguments. A null control marks a camera
    // offer.
    obj = _obj;
    _p = p;
    permits->dependentList = {p};
    offer->Init();
    offer->object().setActive(true);
    if (PauseMenuManager* pause = pauseMenu.get()) pause->PauseBtn(true);
}

void PermitAccessControl::PurchaseCompleted() {
    // While the game is stopping, a purchase neither moves the camera nor works a control, and the
    // panel is not refreshed.
    if (EndController::EndGameState == EndGameStates::Stopping) return;
    Permit* p = _p.get();
    // No permit is stored until Buy has been pressed on an offer, so purchases made before that
    // end here.
    if (!p) return;
    if (!obj || p->permitCategory == PermitCategory::Camera) {
        if (CameraController* cameras = cameraController.get())
            cameras->AngleBtnFunc(cameraCategoryIndex, cameraIndex, p->permitId);
    } else if (CabObject* control = obj.get()) {
        // The control works directly from now on, and is performed once now.
        auto* cab = dynamic_cast<CabController*>(control->cabcontroller.get());
        // The control's own controller is preferred; the current one is used if that reference is
        // empty or of another type. With neither, the control is left alone and only the panel is
        // refreshed.
        if (!cab) cab = CabController::current();
        if (cab) {
            if (engine::Button* b = control->cabButton.get()) {
                b->onClick.clear();
                // The handler holds the control as a reference and tests it at each press, rather
                // than capturing the raw pointer.
                engine::Ref<CabObject> keep(control);
                b->onClick.subscribe(cab, [cab, keep] {
                    if (CabObject* o = keep.get()) cab->ComponentControlAccessPurchased(*o);
                });
            }
            engine::log::debug("permit offer: " + p->name + " bought; the cab control is performed");
            cab->ComponentControlAccessPurchased(*control);
        }
    }
    if (CollectivePermitInside* offer = panel.get()) {
        offer->markOwned();
        offer->showBalance();
    }
}
