#pragma once
// How the player's station stops reach the driving cameras beside them: the station camera when a
// stop begins (the stop item's object), the view restored after it, and the category button's press
// at the end of the first stop, and the pantograph view while the opening raise runs (the camera
// point beside the pantograph). CameraController::Initialize points these at itself; unset, the
// calls do nothing.
#include <functional>

#include "engine/core/Object.h"

struct CameraHook {
    static inline std::function<void(engine::Object*)> stationCamera;
    static inline std::function<void()> restore;
    static inline std::function<void()> categoryPress;
    static inline std::function<void(bool)> categoryInteractable;
    static inline std::function<void(engine::Object*)> pantographCamera;

    static void station(engine::Object* stop) {
        if (stationCamera) stationCamera(stop);
    }
    static void restoreView() {
        if (categoryInteractable) categoryInteractable(true);
        if (restore) restore();
    }
    static void pantograph(engine::Object* point) {
        if (pantographCamera && point) pantographCamera(point);
    }
    static void press() {
        if (categoryPress) categoryPress();
    }

    static void reset() {
        stationCamera = nullptr;
        restore = nullptr;
        categoryPress = nullptr;
        categoryInteractable = nullptr;
        pantographCamera = nullptr;
    }
};
