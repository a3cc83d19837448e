#pragma once
// How the player's train tells its supervisor which way the wheels turn when the train reverses
// (PlayerTrainManager::WheelRotationDirection, +1 or -1). The supervisor points it at itself when it
// starts; unset, nothing is told.
#include <functional>

struct PlayerWheelHook {
    static inline std::function<void(int)> wheelRotationDirection;

    static void reset() { wheelRotationDirection = nullptr; }
};
