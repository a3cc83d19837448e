#pragma once
// The driving controls on the locomotive's "DrivingController" child: the throttle lever and, in
// manual braking, the brake lever of the heads-up lever panel. Drags on the levers (and the keys
// W/S, Up/Down, 50 counts a second while held) move a throttle counter 0..100 and a brake counter
// 1..100, published as the fractions the speed model reads. It also works the reverser (F, or the
// cab's reverser button while the train stands), the emergency brake (Space) and the horn (H held),
// and hides the panel whenever the player must not drive.
//
// Its per-frame step runs from InputController::MyUpdate. When the locomotive's content brings no
// panel, Init lays one out in code: the levers at the right edge of the screen, the throttle meter
// under them and the reverser button beside them.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"
#include "game/trains/CabController.h"

class DrivingController : public engine::Component {
    ENGINE_COMPONENT(DrivingController)
  public:
    // Counts a second while a lever key is held.
    static constexpr float kKeyCountsPerSecond = 50.0f;

    engine::Ref<engine::Object> brakeHandle;
    engine::Ref<engine::Object> accelerator;
    engine::Ref<engine::Object> brake;
    engine::Ref<engine::Object> accCollider;
    engine::Ref<engine::Object> brakeCollider;
    float accLeverFactor = 100.0f;
    float brakingFactor = 100.0f;
    float accCounter = 0.0f;
    float brakeCounter = 0.0f;
    float accCounterTranslation = 0.0f;
    float brakeCounterTranslation = 0.0f;
    float oldAccCounter = 0.0f;
    float oldBrakeCounter = 0.0f;
    float diff = 0.0f;
    float bdiff = 0.0f;
    engine::Ref<engine::Camera> Camera_HUD;
    glm::vec2 initPos{0.0f};
    glm::vec2 binitPos{0.0f};
    bool inputFlag = false;
    bool binputFlag = false;
    engine::Ref<engine::Object> fwd_img;
    engine::Ref<engine::Object> rev_img;
    bool isReverseImage = false;
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> meter;

    // The driving controls of the current drive (the registry's, set by Init), or none.
    static DrivingController* current();
    static void reset();
    // The locomotive's cab controls (its "CabController" sibling), taken by Init.
    CabController* cab() const { return cab_.get(); }
    // The HUD camera's orthographic size for a screen aspect (width / height).
    static float hudSizeFor(float aspect);

    void Init();
    void MyUpdate();
    void FwdRevBtnFunc(bool isDisplayOnly, int k);
    void EmergencyBrakeBtnFunc();
    void shaftMovement();
    void autoShaftMovement();
    void AspectRatioAssign();

    // Counter writes outside a drag: the counter and the value the next drag starts from.
    void setThrottle(float counts);
    void setBrake(float counts);

    void PauseEventFired(bool isPause);
    void RenderCamEventFired(bool isRenderCam);
    void StationStopEventFired(bool isStopped);
    void DepartureTime();
    // The lever panel may show: no waiting-train overlay, the player's train has a path (or part of
    // one) and the door task is handled.
    static bool panelTestPasses();

    template <class V>
    void fields(V& v) {
        v("brakeHandle", brakeHandle);
        v("accelerator", accelerator);
        v("brake", brake);
        v("accCollider", accCollider);
        v("brakeCollider", brakeCollider);
        v("accLeverFactor", accLeverFactor);
        v("brakingFactor", brakingFactor);
        v("Camera_HUD", Camera_HUD);
        v("fwd_img", fwd_img);
        v("rev_img", rev_img);
        v("container", container);
        v("meter", meter);
    }

  private:
    void buildPanel();
    void keyLevers();
    void horn();
    void feedTrainSound() const;
    bool hits(const engine::Object* collider, glm::vec2 position) const;
    void showShafts(bool throttle, bool brakeLever);
    void showContainer(bool shown);
    engine::Subscription stationStop_;
    engine::Subscription departure_;  // DepartureTime on the doors' moving-train notification
    engine::Ref<CabController> cab_;
    static inline engine::Ref<DrivingController> active_;
};
