#pragma once
// Whether the drive is paused, for the vehicles' wheels: true while the game is paused
// (PauseMenuManager::is_pause). The pause menu sets it when it exists; unset while the driving
// scene has no pause menu (InputController::pauseMenuManager empty), and the wheels stand still.
#include <functional>

struct PauseHook {
    static inline std::function<bool()> isPaused;

    // The wheels stand still: no pause menu, or paused.
    static bool drivePaused() { return !isPaused || isPaused(); }
    static void reset() { isPaused = nullptr; }
};
