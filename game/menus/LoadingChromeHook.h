#pragma once
// How the loading screen, as a drive is started, hides the menu scene's bottom bar and shows its
// horizontal credit bar: the menu scene's entry code sets it at start-up of the program. The call
// answers whether the menu scene's screen registry was there (none inside a drive).
#include <functional>

struct LoadingChromeHook {
    static inline std::function<bool()> showDriveStart;
};
