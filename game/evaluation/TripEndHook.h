#pragma once
// How the trains reach the trip end: a coach that leaves the path at a switch end queues its
// message and ends the trip, and the computer-driven trains brake to a stand once the trip end runs.
// The trip-end step of the registry's initialisation (EndController::Initialise) points these at
// its EndController; tests point them at their own. Unset, nothing is queued, no trip end starts
// and the drive counts as running.
#include <functional>

#include "engine/core/Routine.h"

struct TripEndHook {
    // Queues the driving message of a slot (the message cards).
    static inline std::function<void(int)> messageQueue;
    // A trip end has been started (EndController::endGame is set).
    static inline std::function<bool()> endGameStarted;
    // EndController::EndGameRoutine with an end code, and the started routine kept in
    // EndController::endGame.
    static inline std::function<engine::Routine(int)> endGameRoutine;
    static inline std::function<void(engine::RoutineHandle)> keepEndGame;
    // The trip end runs (EndController::EndGameState is Stopping).
    static inline std::function<bool()> stopping;

    // The player's train: set it to game over, true when it was still playing (the outcome card is
    // shown then); apply the emergency brake; the stops made after the start platform.
    static inline std::function<bool()> gameOver;
    static inline std::function<void()> emergencyBrake;
    static inline std::function<int()> stopsMade;

    static bool isStopping() { return stopping && stopping(); }
    // Ends the trip with a code as a routine of `owner`, unless a trip end has been started;
    // false when none was started.
    template <class Owner>
    static bool startEndGame(Owner& owner, int code) {
        if (!endGameStarted || endGameStarted() || !endGameRoutine || !keepEndGame) return false;
        keepEndGame(owner.startRoutine(endGameRoutine(code), "EndController.EndGameRoutine"));
        return true;
    }
    static void reset() {
        messageQueue = nullptr;
        endGameStarted = nullptr;
        endGameRoutine = nullptr;
        keepEndGame = nullptr;
        stopping = nullptr;
        gameOver = nullptr;
        emergencyBrake = nullptr;
        stopsMade = nullptr;
    }
};
