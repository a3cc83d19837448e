/*
 * Prepares and gathers a trip's results; ClearData comes first, since it also empties the list of
 * used permits.
 */
#include "game/core/GameData.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GameData)

void GameData::ClearData() {
    usedPermitGameplay.clear();
    taskCompletedCount = 0;
    agendaCompletedCount = 0;
    stationStopped = 0;
    // Both hours copy timer, so the start hour must be set before this call.
    tripStartHour = timer;
    tripEndHour = timer;
    tripStops = 0;
    // Gives four zeroed slots, indexes 0 to 3.
    ScoreData.assign(kScoreTypeCount, 0.0f);
    scoreRecords.clear();
}

void GameData::usedPermitGameplayGiven(int permit) {
    if (permit <= 0) return;
    if (std::find(usedPermitGameplay.begin(), usedPermitGameplay.end(), permit) != usedPermitGameplay.end())
        return;
    usedPermitGameplay.push_back(permit);
}
