// The re-planning pass over all trains, as the driving scene's registry offers it: the track
// registry's staggered pass (the computer-driven trains are spawned in GameSpawnEnemy.cpp).
#include "game/core/Game.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"

void Game::refreshAllTrains(TrackItem* except) {
    if (TrackManager* registry = TrackChangeTechController::trackManager.get())
        registry->refreshAllTrains(except);
}
