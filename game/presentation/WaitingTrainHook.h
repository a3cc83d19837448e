#pragma once
// How the player's train and the driving panels reach the waiting-train overlay
// (RenderCamController) without depending on it: the registry fills the slots when it initialises
// the overlay; unset, a watch is not started and the overlay reads as closed.
#include <functional>

#include "engine/core/Component.h"

struct WaitingTrainHook {
    // Starts a path watch over the player's latest path search.
    static inline std::function<void()> watchPath;
    // Starts a red-signal watch for the signal item (a TrackItem) the heads-up lamp shows red.
    static inline std::function<void(engine::Component* signal)> watchSignal;
    // Whether the overlay is open (also while the drive is paused under it).
    static inline std::function<bool()> overlayActive;

    // A search that began before the overlay was set up (the supervisor's start) is watched once
    // the overlay is: the request waits in `pathWatchPending`.
    static inline bool pathWatchPending = false;

    static void startPathWatch() {
        if (watchPath) {
            watchPath();
        } else {
            pathWatchPending = true;
        }
    }
    static void startSignalWatch(engine::Component* signal) {
        if (watchSignal) watchSignal(signal);
    }
    static bool active() { return overlayActive && overlayActive(); }
    static void reset() {
        watchPath = nullptr;
        watchSignal = nullptr;
        overlayActive = nullptr;
        pathWatchPending = false;
    }
};
