#pragma once
// What the train and coach sounds need of the driving cameras: the main camera (the sounds are
// heard from it and the nearest coaches are picked by it), the current camera category and the
// current angle kind (the horn sounds from inside or outside the train). CameraController::Initialize
// points these at itself; unset, there is no camera and the horn is heard from inside.
#include <functional>

#include "engine/core/Object.h"

struct TrainSoundHook {
    static inline std::function<engine::Object*()> mainCamera;
    static inline std::function<int()> category;  // a CameraCategory value
    static inline std::function<int()> angle;     // a CameraPermitType value

    static engine::Object* camera() { return mainCamera ? mainCamera() : nullptr; }
    static int currentCategory() { return category ? category() : 0; }
    static int currentAngle() { return angle ? angle() : -1; }

    static void reset() {
        mainCamera = nullptr;
        category = nullptr;
        angle = nullptr;
    }
};
