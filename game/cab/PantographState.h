#pragma once
// The driving scene's flag that the trip's opening pantograph raise is pending (the registry reads
// it as InputController::pantographStarting()), where the cab and the pantographs read and clear it. The
// registry's initialisation sets it (and clears it at once for a locomotive that is not a passenger one); the
// start platform clears it on a continued drive.
struct PantographState {
    static inline bool pantographStarting = false;
    static void reset() { pantographStarting = false; }
};
