#pragma once
// How the content layer reaches the permit shop's card and the menus' reward rules: the install
// queue runs the card's progress routine and redraws the card, and the advertisement component hands
// a finished rewarded video to the screen that asked for it. The menu scene's entry code sets them
// at start-up of the program; unset, there is no card and no reward.
#include <functional>

#include "engine/core/Routine.h"

struct PermitShopHook {
    // The permit card's progress routine, run by the caller's component; empty when no card exists.
    static inline std::function<engine::Routine()> downloadStatus;
    // Redraws the permit card (not a purchase).
    static inline std::function<void()> refreshCard;
    // Grants the reward of the current menu screen for a rewarded video watched to its end.
    static inline std::function<void()> rewardVideo;
};
