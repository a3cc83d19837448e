#pragma once
// How the levers, the supervisor, the doors, the scoring and the objectives ask for a one-time hint
// (HelpController::CryForHelp with a HelpType value) without depending on the hints: the registry
// fills the slot when it initialises the hints; unset, nothing is shown.
#include <functional>

#include "engine/data/EnumNames.h"

// The hints, in the order of the hint list (the number of a hint's stored key).
ENGINE_ENUM(HelpType,
            Accelerator = 0,
            Braking = 1,
            Door = 2,
            Singal = 3,
            NextStation = 4,
            Time = 5,
            Switch = 6,
            Speed = 7,
            SpeedLimit = 8,
            NextSpeedLimit = 9,
            Camera = 10,
            Objective = 11,
            Reverse = 12,
            StationStop = 13);

struct HintHook {
    static inline std::function<void(int type)> cryForHelp;

    static void ask(HelpType type) {
        if (cryForHelp) cryForHelp(static_cast<int>(type));
    }
    static void reset() { cryForHelp = nullptr; }
};
