#pragma once
// How the menu scene's first entry runs the boot's second start (MainController::SecondStart, with
// the boot in game/scenes): the services, the profile and the menu. The boot's code sets it at
// start-up of the program; unset (a program without the boot), the menu scene logs that the second
// start cannot run.
#include <functional>

class MainController;

struct SecondStartHook {
    static inline std::function<void(MainController&)> secondStart;
};
