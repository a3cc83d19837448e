/*
 * Finds which stop points and stations can be reached from a platform. The start routine fills
 * possible_targets through the path finder; calculatePossibleTargets then follows those links from
 * stop to stop to collect station ids, so it needs the links of all stops on the way to be filled
 * first.
 */
#include "game/track/PlatformController.h"

#include <algorithm>
#include <unordered_set>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "game/core/Game.h"
#include "game/track/PathFinder.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"

ENGINE_REGISTER_COMPONENT(PlatformController)

void PlatformController::start() {
    startRoutine(registration(), "PlatformController.registration");
}

engine::Routine PlatformController::registration() {
    while (!Game::pathfinder) co_await engine::nextFrame();
    while (!TrackChangeTechController::trackManager) co_await engine::nextFrame();
    TrackChangeTechController::trackManager->AddPlatform(this);
    const int wait = engine::Random::range(1, 10);
    co_await engine::frames(wait);
    // The finder is fetched again because it may have gone during the wait; possible_targets then
    // keeps its earlier content.
    if (PathFinder* finder = Game::pathfinder.get()) {
        possible_targets.clear();
        for (PlatformController* p : finder->getAllPossibleStations(trackItem(), direction))
            possible_targets.emplace_back(p);
    }
    co_await engine::nextFrame();
    IsPossible = true;
}

bool PlatformController::reaches(int stationId) const {
    return std::find(possible_targets_ids.begin(), possible_targets_ids.end(), stationId) !=
           possible_targets_ids.end();
}

// Each stop point is expanded once per expansion: a chain that comes back to a stop point adds
// nothing it has not already added, so a loop of possible_targets ends.
void PlatformController::expand(PlatformController* p,
                                std::unordered_set<const PlatformController*>& visited) {
    if (!p || !visited.insert(p).second) return;
    // Stop points are visited once, but several can share a station, so ids may repeat until
    // calculatePossibleTargets removes the repeats.
    possible_targets_ids.push_back(p->station_id);
    for (const auto& next : p->possible_targets) expand(next.get(), visited);
}

void PlatformController::addPossibleTarget(PlatformController* p) {
    std::unordered_set<const PlatformController*> visited;
    expand(p, visited);
}

void PlatformController::calculatePossibleTargets() {
    std::unordered_set<const PlatformController*> visited;
    // One visited set spans all targets, so shared chains are walked once. This stop is not in it
    // beforehand, so a loop leading back adds its own station too.
    for (const auto& p : possible_targets) expand(p.get(), visited);
    std::vector<int> distinct;
    std::unordered_set<int> seen;
    // Ids already present before the call stay in front; 3, 5, 3, 7 becomes 3, 5, 7.
    for (int id : possible_targets_ids)
        if (seen.insert(id).second) distinct.push_back(id);
    possible_targets_ids = std::move(distinct);
}
