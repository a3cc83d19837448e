// The main camera's own behaviours: look-around, orbit, the mouse rig, the pinch zoom and the cab
// shake.
#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "game/cab/PlayerStopHook.h"
#include "game/presentation/CamRotate.h"
#include "game/presentation/CameraRotation.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/MouseOrbit.h"
#include "game/presentation/PinchZoom.h"

ENGINE_REGISTER_COMPONENT(CamRotate)
ENGINE_REGISTER_COMPONENT(MouseOrbit)
ENGINE_REGISTER_COMPONENT(CameraRotation)
ENGINE_REGISTER_COMPONENT(PinchZoom)
ENGINE_REGISTER_COMPONENT(CameraShake)

namespace {

// Takes off or adds a single turn before clamping, so 370 becomes 10, while 800 becomes 440 and
// then ends at max. min must not exceed max, as std::clamp requires.
float wrapAndClamp(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

// The movement of the one touch this frame: a single moving touch, or the primary button dragged
// with the mouse when no touch is down.
bool oneTouchMove(const engine::Input& in, glm::vec2& delta, glm::vec2& position) {
    if (in.touchCount() == 1) {
        const engine::Touch& t = in.getTouch(0);
        if (t.phase != engine::TouchPhase::Moved) return false;
        delta = t.deltaPosition;
        position = t.position;
        return true;
    }
    // The frame of the press itself is left out, so the mouse's way to the press point does not
    // turn the camera. Two or more touches fall through to false, and delta and position are then
    // left as the caller set them.
    if (in.touchCount() == 0 && in.getMouseButton(0) && !in.getMouseButtonDown(0) &&
        in.mouseDelta() != glm::vec2(0.0f)) {
        delta = in.mouseDelta();
        position = in.mousePosition();
        return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- look-around

float CamRotate::ClampAngle(float angle, float min, float max) {
    return wrapAndClamp(angle, min, max);
}

// With the default speeds a pixel gives 0.02 * 40 * 0.5 = 0.4 degrees of yaw and 0.2 of pitch, so
// a drag of 100 pixels to the right turns 40 degrees. The step is constant because a movement in
// pixels already covers the whole frame.
void CamRotate::turn(float dx, float dy) {
    x += kFixedStep * dx * xSpeed * 0.5f;
    y -= kFixedStep * dy * ySpeed * 0.5f;
    x = ClampAngle(x, xMinLimit, xMaxLimit);
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    transform().localRotation = engine::eulerToQuat({y, x, 0.0f});
}

void CamRotate::update() {
    glm::vec2 delta{0.0f}, position{0.0f};
    const engine::Input& in = engine::Input::instance();
    if (!PlayerStopHook::inBorder() && oneTouchMove(in, delta, position)) {
        turn(delta.x, delta.y);
    } else {
        // A frame without movement still writes the rotation from x and y, so a rotation set from
        // elsewhere while this is enabled does not last.
        turn(0.0f, 0.0f);
    }
}

// ---------------------------------------------------------------- orbit

float MouseOrbit::ClampAngle(float angle, float min, float max) {
    return wrapAndClamp(angle, min, max);
}

void MouseOrbit::start() {
    const glm::vec3 e = transform().eulerAngles();
    x = e.x + 45.0f;
    y = e.y + 30.0f;
    if (auto* body = getComponent<engine::Rigidbody>())
        body->constraints = body->constraints | engine::RigidbodyConstraints::FreezeRotation;
}

// The drag counts in the left 1/1.2 of the screen, up to pixel 1000 of 1200, but the pose is
// written on each call, so the camera keeps its Distance behind a moving target. Without a target
// nothing changes.
void MouseOrbit::orbit(float dx, float dy, float pointerX, float screenWidth) {
    engine::Object* target = Target.get();
    if (!target) return;
    if (pointerX < screenWidth / 1.2f) {
        x += CamRotate::kFixedStep * dx * xSpeed * 0.5f;
        y -= CamRotate::kFixedStep * dy * ySpeed * 0.5f;
    }
    x = ClampAngle(x, xMinLimit, xMaxLimit);
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const glm::quat rotation = engine::eulerToQuat({y, x, 0.0f});
    transform().setRotation(rotation);
    transform().setPosition(target->transform.position() + rotation * glm::vec3(0.0f, 0.0f, -Distance));
}

void MouseOrbit::lateUpdate() {
    glm::vec2 delta{0.0f}, position{0.0f};
    const engine::Input& in = engine::Input::instance();
    if (!oneTouchMove(in, delta, position)) delta = position = glm::vec2(0.0f);
    orbit(delta.x, delta.y, position.x, static_cast<float>(engine::Screen::width()));
}

// ---------------------------------------------------------------- mouse rig

void CameraRotation::start() {
    angles = transform().localEulerAngles();
}

void CameraRotation::step(glm::vec2 mouseDelta, float wheel, bool rightHeld, float dt) {
    if (rightHeld) {
        angles.x -= mouseDelta.y * speed * dt;
        angles.y += mouseDelta.x * speed * dt;
        for (float* a : {&angles.x, &angles.y}) {
            if (*a > 360.0f) *a -= 360.0f;
            if (*a < -360.0f) *a += 360.0f;
        }
    }
    transform().setLocalEulerAngles(angles);
    engine::Camera* camera = engine::Camera::main();
    if (camera && zoom) {
        cameraPosition.z = std::clamp(cameraPosition.z + wheel * cameraZoon, -8.5f, -2.5f);
        camera->transform().localPosition = cameraPosition;
    }
}

void CameraRotation::lateUpdate() {
    const engine::Input& in = engine::Input::instance();
    step(in.mouseDelta(), in.mouseScrollDelta(), in.getMouseButton(1), engine::Time::deltaTime());
}

// ---------------------------------------------------------------- pinch zoom

void PinchZoom::pinchZoom(glm::vec2 p0, glm::vec2 d0, glm::vec2 p1, glm::vec2 d1) {
    engine::Camera* camera = mainCamera.get();
    if (!camera) camera = getComponent<engine::Camera>();
    if (!camera) return;
    // Subtracting each finger's movement gives where it was before this frame. Fingers 100 apart
    // that spread to 120 change the field of view by -20 * perspectiveZoomSpeed, which narrows it
    // for a positive speed; the result stays within 30 to 60 degrees.
    const float previous = glm::length((p0 - d0) - (p1 - d1));
    const float current = glm::length(p0 - p1);
    camera->fieldOfView =
        std::clamp(camera->fieldOfView + (previous - current) * perspectiveZoomSpeed, 30.0f, 60.0f);
}

void PinchZoom::wheel(float notches) {
    if (notches == 0.0f) return;
    // Two fingers that spread (wheel away) or close by the notches' movement, never crossing.
    const float move = std::fabs(notches) * kPixelsPerNotch;
    if (notches > 0.0f) {
        // Worked with a move of m: the first finger came from -50 and is now at -50 - m, so the
        // distance grows from 100 to 100 + m. The other branch starts at 100 + m and ends at 100.
        pinchZoom({-50.0f - move, 0.0f}, {-move, 0.0f}, {50.0f, 0.0f}, {0.0f, 0.0f});
    } else {
        pinchZoom({-50.0f, 0.0f}, {move, 0.0f}, {50.0f, 0.0f}, {0.0f, 0.0f});
    }
}

// ---------------------------------------------------------------- cab shake

float CameraShake::intensityFor(float speed, float topSpeed) {
    // Runs from 0.002 at a stand to 0.004 at top speed, with 0.003 at half; a top speed of zero
    // gives 0.002 instead of a division by zero.
    return (topSpeed > 0.0f ? speed / topSpeed : 0.0f) * 0.002f + 0.002f;
}

float CameraShake::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// Each axis lands on the opposite side of zero from where the camera is now, so successive targets
// swing it back and forth about its parent's origin. An axis at exactly zero goes to the positive
// side.
glm::vec3 CameraShake::generateRandomVector() {
    const glm::vec3 at = transform().localPosition;
    auto side = [this](float now, float low, float high) {
        return now > 0.0f ? random_.range(-high, -low) : random_.range(low, high);
    };
    return {side(at.x, 0.2f, 1.0f), side(at.y, 0.2f, 1.0f), side(at.z, 0.8f, 1.0f)};
}

void CameraShake::update() {
    shakeIntensity = intensityFor(PlayerStopHook::speed(), PlayerStopHook::topSpeed());
}

void CameraShake::startShaking() {
    stopShaking();
    initialCamPos = glm::vec3(0.0f);
    shakingRoutine = startRoutine(Shaking(), "CameraShake.Shaking");
    shakingRoutineSet = running = true;
}

void CameraShake::stopShaking() {
    if (shakingRoutineSet) stopRoutine(shakingRoutine);
    running = false;
}

engine::Routine CameraShake::Shaking() {
    co_await engine::nextFrame();
    for (;;) {
        if (PlayerStopHook::stands()) {
            co_await engine::nextFrame();
            continue;
        }
        random_vector = generateRandomVector() * shakeIntensity;
        Initial_position = transform().localPosition;
        float progress = 0.0f;
        // This wait makes each pass give up at least one frame, even when the camera already
        // stands on the target and the loop below is skipped.
        co_await engine::nextFrame();
        while (Initial_position != random_vector) {
            transform().localPosition = glm::mix(Initial_position, random_vector, progress);
            progress += kRate * engine::Time::deltaTime();
            co_await engine::nextFrame();
            if (progress >= 1.0f) break;
        }
    }
}
