#pragma once
// How the loading screen, as a drive is started, learns whether the menu scene is underneath and
// has its chrome set for the drive: the bottom bar hidden and the horizontal credit bar shown. The
// menu scene's entry code sets both at start-up of the program; unset, there are no menus.
#include <functional>

struct LoadingChromeHook {
    // Whether the menu scene's screen registry is there (none inside a drive).
    static inline std::function<bool()> menusUp;
    static inline std::function<void()> showDriveStart;
};
