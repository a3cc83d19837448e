#pragma once
// The in-drive permit offer: a tap on a cab control or a camera angle whose permit is not owned
// shows a small popup with the permit's name and icon for 2 s of game time; its Buy button pauses
// the drive and opens the pause menu's permit panel on that permit. Once bought, the refused camera
// angle is selected again (the camera switches) or the cab control is performed. Laid out in code
// and set up by the driving scene's `permitPanel` step, which connects CameraController::offerPermit.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Permit.h"

class CabObject;
class CameraController;
class CollectivePermitInside;
class PauseMenuManager;

class PermitAccessControl : public engine::Component {
    ENGINE_COMPONENT(PermitAccessControl)

    engine::Ref<engine::Canvas> container;  // the popup's canvas, on this object
    engine::Ref<engine::Button> button;     // Buy
    engine::Ref<engine::Text> permitName;
    engine::Ref<engine::Image> permitImage;
    engine::Ref<CabObject> obj;  // the cab control being bought; none for a camera angle
    engine::Ref<Permit> _p;
    engine::RoutineHandle timetoDisplay;
    int cameraCategoryIndex = 0, cameraIndex = 0;
    engine::Ref<PauseMenuManager> pauseMenu;
    engine::Ref<CameraController> cameraController;
    engine::Ref<CollectivePermitInside> panel;

    template <class V>
    void fields(V&) {}

    // Lays the popup out in code on a new object under `parent`.
    static PermitAccessControl* build(engine::Object& parent);
    // Hidden; listens to the purchases and the pause menu.
    void Initialize();
    void onDestroy() override;
    void AssignListener(Permit* permit, CabObject* _obj);
    void BuyPermit(Permit* p, CabObject* _obj);
    engine::Routine timerToDisplay();
    void PauseGame(bool ispause);
    void PurchaseCompleted();
    bool shown() const;

  private:
    engine::Subscription purchaseSub_, pauseSub_;
};
