/*
 * Stores the process-wide planner hooks; reset() empties all three and drops whatever their
 * callables captured.
 */
#include "game/track/PlannerLinks.h"

std::function<bool()> PlannerLinks::gameInitialised;
std::function<void(TrainController*)> PlannerLinks::unsubscribeAll;
std::function<void(TrackItem*)> PlannerLinks::refreshAllTrains;

void PlannerLinks::reset() {
    gameInitialised = nullptr;
    unsubscribeAll = nullptr;
    refreshAllTrains = nullptr;
}
