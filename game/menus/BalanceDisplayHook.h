#pragma once
// How the profile shows a changed balance in the menus: the new credit or gem count and the driver
// level go to the menu scene's counters while the menu scene is up. The menu scene's entry code
// sets it at start-up of the program; unset (a program without menus), the balance changes unseen.
#include <functional>

struct BalanceDisplayHook {
    // (credits rather than gems, the new balance, the driver level)
    static inline std::function<void(bool, int, int)> show;
};
