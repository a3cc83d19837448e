/*
 * Collects the wheel markers under a vehicle at start, then turns their objects each frame by one
 * common angle unless the drive is paused.
 */
#include "game/trains/WheelData.h"
#include "game/trains/WheelType.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "game/cab/PauseHook.h"

void WheelType::awake() {
    wheel.reset(&object());
}

void WheelData::start() {
    wheel.clear();
    for (WheelType* w : object().getComponentsInChildren<WheelType>(true)) wheel.emplace_back(w);
}

void WheelData::update() {
    if (PauseHook::drivePaused()) return;
    // Direction 1, speed 2 and a frame of 1/60 s give 2 degrees, so 120 degrees a second at any
    // frame rate.
    float degrees = static_cast<float>(direction) * speed * engine::Time::deltaTime() * 60.0f;
    if (degrees == 0.0f) return;
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
    for (const auto& w : wheel)
        if (WheelType* type = w.get(); type && type->wheel)
            type->wheel->transform.localRotation = type->wheel->transform.localRotation * turn;
}
