#pragma once
// What the trains need of the driving scene's other parts: the player's train (Game::player), the
// player-train supervisor's wheel direction, the message cards and the trip end, and whether the
// drive is paused. The driving scene's root fills these when it publishes its registries; tests
// fill them directly. Unset hooks do nothing (and, for the pause, read as "no pause menu yet").
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

struct TrainsLinks {
    // Game::player: the player's train, set once it exists. A train built while it is set is
    // computer-driven.
    static engine::Ref<engine::Object> player;

    // PlayerTrainManager::WheelRotationDirection on Game::playerTrainManager (+1 or -1).
    static std::function<void(int)> wheelRotationDirection;
    // MessageSystem::messageQueue: queues the driving message of a slot.
    static std::function<void(int)> messageQueue;
    // EndController::endGame is set (a trip end has been started).
    static std::function<bool()> endGameStarted;
    // EndController::EndGameRoutine with an end code, and storing the started routine in
    // EndController::endGame.
    static std::function<engine::Routine(int)> endGameRoutine;
    static std::function<void(engine::RoutineHandle)> keepEndGame;
    // True while the game is paused (PauseMenuManager::is_pause); unset while the driving scene
    // has no pause menu yet (InputController::pauseMenuManager empty).
    static std::function<bool()> isPaused;

    // The wheels stand still: no pause menu yet, or paused.
    static bool drivePaused() { return !isPaused || isPaused(); }

    static void reset();
};
