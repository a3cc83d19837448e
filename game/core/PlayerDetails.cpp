/*
 * Turns a trip's progress into experience and credits and keeps the profile's balances.
 * DistanceCovered measures the current leg into totalDistance, which XpSystem later multiplies by
 * a score average. CreditsSystem adds up the trip's credits and may record them in creditsData,
 * from which playableCredits derives its figure. The results stay in the instance's fields for
 * later readers, while the profile itself is the shared MainController::playerdata, so most rules
 * do nothing when it is null.
 */
#include "game/core/PlayerDetails.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/FeatureManager.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerHistory.h"
#include "game/menus/BalanceDisplayHook.h"

ENGINE_REGISTER_COMPONENT(PlayerDetails)

PlayerData* PlayerDetails::profile() {
    return MainController::playerdata.get();
}

void PlayerDetails::Init() {
    isDistanceAssigned = false;
    _currentdistance = 0.0f;
    previousDistanceCovered = 0.0f;
    totalDistance = 0.0f;
    if (MainController::playerHistory) MainController::playerHistory->previousValue = 0.0f;
}

// A handle alone is not enough: once its routine has ended the world no longer runs it, and
// menuTimer may start a new one.
bool PlayerDetails::tickerRunning() const {
    return ticker_ && world().isRunning(ticker_);
}

void PlayerDetails::menuTimer() {
    try {
        // A profile must exist before the load, which is called through it. With no saved file
        // these defaults stay and the save below writes them.
        if (!MainController::playerdata) MainController::playerdata = std::make_shared<PlayerData>();
        MainController::playerdata->DeSerializedPlayerData();
        (void)MainController::playerdata->SerializedPlayerData();
        if (!tickerRunning()) {
            if (!MainController::playerHistory)
                MainController::playerHistory = std::make_shared<PlayerHistory>();
            ticker_ = startRoutine(MainController::playerHistory->StartUp(), "PlayerHistory::StartUp");
        }
    } catch (const std::exception& e) {
        FeatureManager::SendEmail(e.what());
    }
}

void PlayerDetails::CreditCountChanged(int amount, bool credits) {
    PlayerData* p = profile();
    if (!p) return;
    // A reference, so the change and the floor act on the profile itself: 3 gems and an amount of
    // -5 leave 0. The display is called after the floor and never gets a negative balance.
    int& balance = credits ? p->availableCredits : p->availableGems;
    balance += amount;
    if (balance < 0) balance = 0;
    if (BalanceDisplayHook::show) BalanceDisplayHook::show(credits, balance, p->driverLevel);
    (void)p->SerializedPlayerData();
}

void PlayerDetails::CreditsSystem(int completionState, int mode, int stationStops) {
    taskCredits = 0.0f;
    objectiveCredits = 0.0f;
    finalCredits = 0.0f;
    const GameData* trip = Game::gameData.get();
    if (mode == 0) {
        if (completionState == kCompletedTrip) {
            taskCredits = static_cast<float>((trip ? trip->taskCompletedCount : 0) * 4 + stationStops * 8);
            finalCredits += taskCredits;
        }
        objectiveCredits = static_cast<float>((trip ? trip->agendaCompletedCount : 0) * 5);
        finalCredits += objectiveCredits;
    }
    permitCredit = static_cast<float>((trip ? trip->usedPermitGameplay.size() : 0) * 3);
    finalCredits += permitCredit;
    // A smaller result is neither recorded nor saved here, though the credit fields keep it. A
    // completed career trip with 5 tasks, 2 stops, 2 agendas and 2 used permits gives 20 + 16 + 10
    // + 6 = 52 and passes the default 50.
    if (finalCredits < baseCreditValue) return;

    PlayerData* p = profile();
    if (!p) return;
    auto& earnings = p->creditsData;
    if (earnings.size() >= kKeptEarnings) {
        // A full list changes only if the new result at least equals some kept one. The oldest
        // entry goes, not the smallest, which keeps the list in time order.
        if (CheckLargestValue()) {
            earnings.erase(earnings.begin());
            earnings.push_back(finalCredits);
        }
    } else {
        earnings.push_back(finalCredits);
    }
    (void)p->SerializedPlayerData();
}

bool PlayerDetails::CheckLargestValue() const {
    const PlayerData* p = profile();
    if (!p) return false;
    for (float e : p->creditsData)
        if (e <= finalCredits) return true;
    return false;
}

void PlayerDetails::XpSystem(const std::vector<TripScore>& scores, int stationStops) {
    PlayerData* p = profile();
    if (!p) return;
    previousPlayerXp = p->playerXp;
    float penalty = 0.0f;
    float others = 0.0f;
    for (const TripScore& s : scores) (s.type == ScoreType::penalty ? penalty : others) += s.collectiveScore;
    // Penalties weigh 0.7 and the average never falls below 20: sums of 60 and 60 give 20 - 14 =
    // 6, raised to 20.
    float a = others / 3.0f - 0.7f * (penalty / 3.0f);
    if (a < 20.0f) a = 20.0f;
    const float d = totalDistance / 1000.0f;
    const float da = d * a;
    const float half = static_cast<float>(std::trunc(static_cast<double>(da) * 0.5));
    // With an average of 90 over 2000 distance units, da is 180 and half 90; 3 stops at level 2
    // add 30, so finalXp is 300. The profile's playerXp is not changed here.
    finalXp = da + half + static_cast<float>(stationStops * p->driverLevel * 5);
    if (others / 3.0f == 100.0f) p->flawsLessTrips += 1;
}

void PlayerDetails::DistanceCovered(float distance, float trainSpeed) {
    const float reference = preViousTotalDistance;
    if (trainSpeed != 0.0f) {
        // Repeated readings and those beyond the reference are skipped, so the covered distance is
        // never negative. From a reference of 5000, a reading of 4200 gives 800.
        if (distance == previousDistanceCovered || distance > reference) return;
        _currentdistance = reference - distance;
        previousDistanceCovered = distance;
        totalDistance = std::abs(reference - distance);
        if (MainController::playerHistory) MainController::playerHistory->MilesDriven(reference - distance);
    } else if (distance != reference && isDistanceAssigned) {
        // A new leg starts only at a standstill with the flag set; clearing the flag keeps later
        // standing frames from moving the reference.
        preViousTotalDistance = distance;
        isDistanceAssigned = false;
        if (MainController::playerHistory) MainController::playerHistory->previousValue = 0.0f;
    }
}

int PlayerDetails::playableCredits() const {
    float b = baseCreditValue;
    const PlayerData* p = profile();
    if (p && p->creditsData.size() > 5) {
        // the entries from the first up to the fourth-last
        for (std::size_t i = 0; i + 3 < p->creditsData.size(); ++i) b += p->creditsData[i];
        b /= 3.0f;
    }
    // The fraction is cut off. With fewer than six earnings and the default base of 50 the result
    // is 10.
    return static_cast<int>(b * 20.0f / 100.0f);
}
