/*
 * Defines the static player reference and hooks, all empty at program start, and a reset that
 * empties them again.
 */
#include "game/trains/TrainsLinks.h"

engine::Ref<engine::Object> TrainsLinks::player;
std::function<void(int)> TrainsLinks::wheelRotationDirection;
std::function<void(int)> TrainsLinks::messageQueue;
std::function<bool()> TrainsLinks::endGameStarted;
std::function<engine::Routine(int)> TrainsLinks::endGameRoutine;
std::function<void(engine::RoutineHandle)> TrainsLinks::keepEndGame;
std::function<bool()> TrainsLinks::isPaused;

// Afterwards drivePaused reads true, because isPaused is empty.
void TrainsLinks::reset() {
    player.reset();
    wheelRotationDirection = nullptr;
    messageQueue = nullptr;
    endGameStarted = nullptr;
    endGameRoutine = nullptr;
    keepEndGame = nullptr;
    isPaused = nullptr;
}
