#pragma once
// The cab's control set of a locomotive, on the locomotive template's direct child "CabController":
// the cab items, each a button on the cab canvas tied to a feature permit. The train builder reads
// the item list (head lights lit at night); in the player's cab an owned item's press moves its 3D
// part, plays its click and does its action (headlight J, cab light K, instrument light N, wiper I,
// pantograph P, doors, emergency brake); a locked item's press opens the permit offer. The 3D throttle
// and brake levers follow the driving controls' levers. The canvas hides while paused, at a stop and
// at the trip's climax.
//
// The driving scene's registry (InputController) calls Initialize and wires what lies above the
// trains: the pause and stop notifications, the emergency brake, the doors and the permit offer.
// The cab controls (this, CabObject, the moving parts CabControl and the light parts CabComponent)
// live with the vehicle parts they switch because the train builder reads the same item list; what
// they call above the trains are slots here that InputController's "cab" step fills.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/core/Permit.h"
#include "game/trains/CabObject.h"
#include "game/trains/DoorControl.h"

class CabController : public engine::Component {
    ENGINE_COMPONENT(CabController)
  public:
    engine::Ref<engine::Object> canvasContainer;  // the panel of cab buttons
    engine::Ref<engine::Object> container;        // the cab's own object group
    std::vector<engine::Ref<CabObject>> cabObjects;
    engine::Ref<engine::Object> throttleControl;  // the 3D levers, each with a CabControl
    engine::Ref<engine::Object> brakeControl;
    // The reverser button, shown while the train stands (the driving controls lay one out when the
    // content has none).
    engine::Ref<engine::Button> fwd_rev_CabObj_btn;
    // The heads-up door panel (the door controller lays one out when the content has none).
    engine::Ref<DoorControl> door;
    engine::Ref<engine::Canvas> CabCanvas;
    std::vector<Permit*> temp;  // the feature permits, taken by Initialize
    bool initialised = false;

    // The player's cab (set by Initialize), or none.
    static CabController* current();
    static void reset();
    // A press on a locked item: the permit offer (the item's permit, or none when it has none).
    static inline std::function<void(Permit*, CabObject*)> offerPermit;
    // The actions that live above the trains, set by the registry.
    static inline std::function<void()> doorPress;
    static inline std::function<void()> emergencyBrake;
    // Whether the doors' work of the stop is settled (true when there are no doors).
    static inline std::function<bool()> doorTaskHandled;
    // Whether the waiting-train overlay is showing.
    static inline std::function<bool()> overlayActive;
    // Whether the player's train has a path.
    static inline std::function<bool()> pathOpen;

    void Initialize();
    // Binds an item's button by its permit's state now.
    void bind(CabObject& obj);
    void ComponentControlAccessPurchased(CabObject& obj);
    void ComponentControlAccessDependent(CabObject& obj);
    void ComponentControlAccessUnlocked(CabObject& obj);
    void ThrottleControlFunc(float accCounterTranslation);
    void BrakeControlFunc(float brakeCounterTranslation);
    void PauseEventFired(bool isPause);
    void StationStopEventFired(bool isStopped);
    // The opening raise of the player's pantographs has ended: the canvas shows unless something else
    // holds it back.
    void PantographRaised();
    void RenderCamEventFired(bool isRenderCam);
    // The first item of a category, or none.
    CabObject* item(CabItemCategory category) const;
    // Whether the cab canvas shows.
    bool canvasShown() const;

    void update() override;

    template <class V>
    void fields(V& v) {
        v("canvasContainer", canvasContainer);
        v("container", container);
        v("cabObjects", cabObjects);
        v("throttleControl", throttleControl);
        v("brakeControl", brakeControl);
        v("fwd_rev_CabObj_btn", fwd_rev_CabObj_btn);
        v("door", door);
    }

  private:
    void buildCanvas();
    void pressOrOffer(CabObject& obj);
    void showStatus();
    void setCanvas(bool shown);
    // Whether the canvas stays hidden: paused, under the overlay, no path, door work pending, or the
    // opening raise of the pantographs still pending.
    static bool heldBack(bool isPause);
    std::vector<int> shownStatus_;
    static inline engine::Ref<CabController> current_;
};
