#pragma once
// InputController::pantographStarting, where the cab reads and writes it: true while the trip's
// opening pantograph raise is pending. The registry's initialisation sets it (and clears it at once
// for a locomotive that is not a passenger one); the start platform clears it on a continued drive.
struct PantographState {
    static inline bool pantographStarting = false;
    static void reset() { pantographStarting = false; }
};
