// The moving and light parts of the cab items.
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/track/DrivingSceneLinks.h"
#include "game/trains/CabComponent.h"
#include "game/trains/CabControl.h"
#include "game/trains/CabObject.h"

// The limit is exclusive: at exactly 10 the button cannot be pressed. There is no category test
// here, so the caller picks the items it applies to.
void CabObject::PlayerSpeed(float speed) {
    engine::Button* b = cabButton.get();
    if (!b) return;
    const bool available = speed > 10.0f;
    if (b->interactable != available) b->interactable = available;
}

void CabControl::Enable(CabObject& obj) {
    moveTo(obj, true);
}

void CabControl::Disable(CabObject& obj) {
    moveTo(obj, false);
}

// A switch or button reaches its end status within this call, so the caller can read it straight
// away. A knob or lever passes through changing and settles frames later, and a hold item keeps
// its status.
void CabControl::moveTo(CabObject& obj, bool on) {
    const CabObject::status end = on ? CabObject::status::on : CabObject::status::off;
    switch (_behaviour) {
        case CabBehaviour::Switch:
            transform().setLocalEulerAngles(on ? _switchData.onAngle : _switchData.offAngle);
            obj._status = end;
            break;
        case CabBehaviour::button:
            transform().localPosition = on ? _switchData.onPos : _switchData.offPos;
            obj._status = end;
            break;
        case CabBehaviour::hold:
            break;
        case CabBehaviour::knob:
        case CabBehaviour::lever:
            // A second routine would fight the running one over the same rotation and status, so
            // the request is dropped, not queued.
            if (obj._status == CabObject::status::changing) break;
            if (on) {
                startRoutine(EnableRoutine(engine::Ref<CabObject>(&obj)), "CabControl.EnableRoutine");
            } else {
                startRoutine(DisbleRoutine(engine::Ref<CabObject>(&obj)), "CabControl.DisbleRoutine");
            }
            break;
    }
}

engine::Routine CabControl::EnableRoutine(engine::Ref<CabObject> obj) {
    return turn(std::move(obj), _switchData.offAngle, _switchData.onAngle, true);
}

engine::Routine CabControl::DisbleRoutine(engine::Ref<CabObject> obj) {
    return turn(std::move(obj), _switchData.onAngle, _switchData.offAngle, false);
}

engine::Routine CabControl::turn(engine::Ref<CabObject> obj, glm::vec3 from, glm::vec3 to, bool enable) {
    if (obj) obj->_status = CabObject::status::changing;
    float t = 0.0f;
    // Enable runs while t < 1, Disable while t <= 1: with steps of 0.01 both take 101 steps.
    for (;;) {
        t += kStep;
        if (enable ? !(t < 1.0f) : !(t <= 1.0f)) break;
        // Always measured from the configured start angle, not from where the part stands. After
        // 50 steps t is about 0.5, so a turn from 0 to 90 degrees is near 45.
        transform().setLocalEulerAngles(from + (to - from) * std::min(t, 1.0f));
        co_await engine::nextFrame();
    }
    // The loop can stop just short of the end, so the exact angle is set before the status reports
    // the turn as done.
    transform().setLocalEulerAngles(to);
    if (obj) obj->_status = enable ? CabObject::status::on : CabObject::status::off;
    co_await engine::nextFrame();
}

// Maps value linearly from the value range to the angle range without clamping. With values 0 to
// 10 and angles -30 to 30, 5 gives 0 and 12 gives 42. Axes with equal end angles keep their
// present angle, and the angle limits in _lerpData are overwritten for each axis used.
void CabControl::leverTo(float value) {
    glm::vec3 angles = transform().localEulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
        if (_switchData.offAngle[axis] == _switchData.onAngle[axis]) continue;
        _lerpData.minimumAngle = _switchData.offAngle[axis];
        _lerpData.maximumAngle = _switchData.onAngle[axis];
        // A lever whose value range is empty stays at its first angle.
        const float range = _lerpData.maximumValue - _lerpData.minimumValue;
        const float f = range != 0.0f ? (value - _lerpData.minimumValue) / range : 0.0f;
        angles[axis] = _lerpData.minimumAngle + f * (_lerpData.maximumAngle - _lerpData.minimumAngle);
    }
    transform().setLocalEulerAngles(angles);
}

void CabComponent::awake() {
    for (const auto& beam : _lightbeamObj)
        if (engine::Object* o = beam.get())
            if (auto* renderer = o->getComponent<engine::Renderer>())
                renderer->setSharedMaterial(DrivingSceneLinks::lightBeam);
}

// Other categories are left alone; the instrument lights, for one, are switched by CabController
// through InteriorData.
void CabComponent::Enable(CabObject& obj) {
    if (obj._itemCategory == CabItemCategory::cabLight || obj._itemCategory == CabItemCategory::headLight)
        object().setActive(true);
}

void CabComponent::Disable(CabObject& obj) {
    if (obj._itemCategory == CabItemCategory::cabLight || obj._itemCategory == CabItemCategory::headLight)
        object().setActive(false);
}
