/*
 * start seeds lastForward before its endless routine runs, so the first difference measures real
 * turning, not the distance from the default vector.
 */
#include "game/trains/CameraShakeValue.h"

#include "engine/core/Object.h"

void CameraShakeValue::start() {
    lastForward = transform().forward();
    startRoutine(sample(), "CameraShakeValue.sample");
}

engine::Routine CameraShakeValue::sample() {
    while (true) {
        co_await engine::seconds(1.0f);
        glm::vec3 forward = transform().forward();
        difference = forward - lastForward;
        lastForward = forward;
    }
}
