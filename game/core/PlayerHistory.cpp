/*
 * Turns events of play into running totals on the player profile, fetched through profile() at the
 * time of use because it may be absent. Simple counters just add, and the streak compares stored
 * days with elapsed days. The two most-used methods keep one tally row per catalogue entry, raise
 * the matching rows and store the name of the row that mostUsed picks.
 */
#include "game/core/PlayerHistory.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/EngineInfo.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/Routeinfo.h"

PlayerData* PlayerHistory::profile() {
    return MainController::playerdata.get();
}

void PlayerHistory::driverSpeed(float speed, int* tripTopSpeed) {
    PlayerData* p = profile();
    // The cast drops the fraction: with 80 stored, a speed of 80.7 passes the test but stores 80
    // again, and the record moves only at 81.
    if (p && speed > static_cast<float>(p->topSpeed)) p->topSpeed = static_cast<int>(speed);
    if (tripTopSpeed && speed > static_cast<float>(*tripTopSpeed)) *tripTopSpeed = static_cast<int>(speed);
}

void PlayerHistory::SimulationCompleted() {
    if (PlayerData* p = profile()) p->simulationCompleted += 1;
}

void PlayerHistory::StationStopped() {
    if (GameData* g = Game::gameData.get()) g->stationStopped += 1;
    if (PlayerData* p = profile()) p->stationStopped += 1;
}

void PlayerHistory::CurrentStreak() {
    PlayerData* p = profile();
    if (!p) return;
    // n counts the days since the stored stamp. Stamped today, the first call sees n = 0 and sets
    // the count to 1, a second call returns because 0 < 1, and tomorrow n = 1 sets it to 2. With 2
    // counted, n = 4 is a gap of 2 and starts afresh.
    int n = p->currentStreak.getDifference().days();
    if (n - p->currentStreakDays >= 2) {
        p->currentStreak.StoreTime();
        p->currentStreakDays = 0;
        n = p->currentStreak.getDifference().days();
    }
    if (n < p->currentStreakDays) return;
    p->currentStreakDays = n + 1;
    LongestStreak();
}

void PlayerHistory::LongestStreak() {
    if (PlayerData* p = profile()) p->longestStreakDays += 1;
}

engine::Routine PlayerHistory::StartUp() {
    for (;;) {
        if (PlayerData* p = profile()) {
            p->totalPlayableTime += 1;
            if (!p->isRewardAds) {
                if (p->rewardAdsCount < kRewardAdSeconds)
                    p->rewardAdsCount += 1.0f;
                else
                    p->isRewardAds = true;
            }
        }
        // The wait stays outside the profile test; inside it, the loop would spin without yielding
        // while there is no profile.
        co_await engine::seconds(1.0f);
    }
}

void PlayerHistory::MilesDriven(float covered) {
    if (PlayerData* p = profile()) p->milesDriven += static_cast<int>(covered - previousValue);
    previousValue = covered;
}

void PlayerHistory::PermitCompleted() {
    PlayerData* p = profile();
    if (!p) return;
    p->permitCompleted += 1;
    (void)p->SerializedPlayerData();
}

int PlayerHistory::TotalPermit() const {
    PermitController* permits = MainController::permitController.get();
    if (!permits) return 0;
    int total = 0;
    // Relies on the categories being numbered without gaps from 0 to Camera; one numbered after
    // Camera would be left out.
    for (int c = 0; c <= static_cast<int>(PermitCategory::Camera); ++c)
        total += static_cast<int>(permits->getPermitsByCategory(static_cast<PermitCategory>(c)).size());
    return total;
}

namespace {
// The entry that a stable ascending sort by count puts last: the highest count, the later one on a tie.
template <class T>
const T* mostUsed(const std::vector<T>& tallies) {
    if (tallies.empty()) return nullptr;
    std::vector<T> sorted = tallies;
    std::stable_sort(sorted.begin(), sorted.end(), [](const T& a, const T& b) { return a.count < b.count; });
    const T& last = sorted.back();
    // Looks the winner up in the caller's list, because a pointer into the sorted copy would
    // dangle after the return.
    for (const T& t : tallies)
        if (t.id == last.id && t.count == last.count) return &t;
    return nullptr;
}

int catalogueId(const engine::Ref<EngineClass>& loco) {
    const AssetBundleClass* entry = loco ? loco->getComponent<AssetBundleClass>() : nullptr;
    return entry ? entry->id : 0;
}
}  // namespace

void PlayerHistory::MostUsedTrain(int engineId) {
    PlayerData* p = profile();
    EngineInfo* info = MainController::engineInfo.get();
    if (!p || !info) return;
    const auto& locos = info->engineClass;
    // Rows match the catalogue by position. Only the missing tail is added, so existing counts
    // survive when the catalogue grows.
    while (p->train.size() < locos.size()) {
        Train t;
        t.id = catalogueId(locos[p->train.size()]);
        p->train.push_back(t);
    }
    for (Train& t : p->train)
        if (t.id == engineId) t.count += 1;
    const Train* top = mostUsed(p->train);
    if (!top) return;
    for (const auto& loco : locos)
        if (loco && catalogueId(loco) == top->id) {
            p->trainName = loco->nameValue;
            return;
        }
}

void PlayerHistory::MostUsedStation(const std::vector<int>& stationIds) {
    PlayerData* p = profile();
    Routeinfo* routes = MainController::routeInfo.get();
    if (!p || !routes) return;
    const auto& nodes = routes->cities;
    while (p->city.size() < nodes.size()) {
        City c;
        const CityClass* node = nodes[p->city.size()].get();
        // An empty node still gets a row, with id 0; skipping it would leave the size unchanged
        // and the loop endless.
        c.id = node ? node->stationid : 0;
        p->city.push_back(c);
    }
    for (City& c : p->city)
        for (int id : stationIds)
            if (id == c.id) c.count += 1;
    const City* top = mostUsed(p->city);
    AllAssetManager* catalogue = MainController::allAssetManager.get();
    if (!top || !catalogue) return;
    if (CityClass* node = catalogue->GetCityClassFromID(top->id); node && node->hasObject())
        p->cityName = node->object().name;
}
