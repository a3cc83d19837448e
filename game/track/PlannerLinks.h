#pragma once
// What a train's path planner needs of the parts of the drive that come after the track network:
// whether every train of the drive has been spawned (Game::isInitialised), the release of all of one
// train's reservations (TrackManager::unsubscribeAll) and the staggered re-planning pass
// (TrackManager::refreshAllTrains). The driving scene's root and the traffic code fill these when
// they exist; tests fill them directly.
//
// Unset hooks: the drive never counts as initialised (the planners' timers do not start), the
// release is done by the planner itself over the registry's tracks (TrainPathFinder::releaseAll,
// without a re-planning pass), and no pass is started.
#include <functional>

class TrackItem;
class TrainController;

struct PlannerLinks {
    static std::function<bool()> gameInitialised;
    static std::function<void(TrainController*)> unsubscribeAll;
    static std::function<void(TrackItem*)> refreshAllTrains;

    static bool isGameInitialised() { return gameInitialised && gameInitialised(); }
    static void reset();
};
