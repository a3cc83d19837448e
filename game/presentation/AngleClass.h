#pragma once
// One camera view of the content (on a vehicle, on the built-in environment and rear-view objects,
// at a station): its category, its type (which selects the set-up it applies to the main camera),
// the camera permit that unlocks it and whether it looks from outside the train.
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/core/PermitTypes.h"
#include "game/presentation/CameraCategory.h"
#include "game/presentation/CameraClass.h"
#include "game/trains/ExteriorState.h"

// How a view type rigs the main camera.
struct AngleSetup {
    enum class Behaviour { Follow, LookAt, LookAround, Rig, Orbit };
    Behaviour behaviour = Behaviour::Rig;
    float distance = 0.0f, height = 0.0f;                      // follow
    float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;  // look-around (yaw, pitch) and orbit limits
    float nearClip = 0.1f;
    bool shake = false;             // the cab shake runs
    bool detailedInterior = false;  // the locomotive's detailed cab interior shows
};

class CameraController;
class CameraShake;

class AngleClass : public CameraClass {
    ENGINE_COMPONENT(AngleClass)
  public:
    CameraCategory category = CameraCategory::Driver;
    CameraPermitType angle = CameraPermitType::Driver;
    int Angle_id = 0;
    std::string icon;
    ExteriorState _State = ExteriorState::ON;
    // The type applied last, -1 before the first.
    static inline int angleTemp = -1;

    // The set-up of a view type.
    static AngleSetup setupFor(CameraPermitType type);
    // Applies this view to the main camera; the permit id is recorded as used (-1 records nothing).
    void ChangeAngle(int permitId);

    template <class V>
    void fields(V& v) {
        v("category", category);
        v("angle", angle);
        v("Angle_id", Angle_id);
        v("icon", icon);
        v("_State", _State);
    }

  private:
    // The stages of ChangeAngle, in order. The coaches heard from the camera's place, re-picked before the
    // camera moves.
    void repickNearbyCoaches(engine::Object* locomotive);
    // The camera free of its last view: targets on this point, no parent, the plain cab, the first
    // coach's sound for inside or outside, no shake.
    void releaseCamera(engine::Camera& camera, CameraShake* shake, engine::Object* locomotive,
                       engine::Object* firstCoach);
    // The behaviour of the view's type switched on with its values.
    void applySetup(const AngleSetup& setup, engine::Camera& camera, CameraShake* shake);
    // The selector's buttons and the locomotive's models follow the view; the permit is recorded.
    void showApplied(CameraController* selector, engine::Object* locomotive, int permitId);
};
