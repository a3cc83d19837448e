#pragma once
// The experience, credit and gem rules applied to the player profile, on the persistent object
// "PlayerDetails" (MainController::playerDetails). The trip end computes the trip's experience
// (XpSystem) and then its credits (CreditsSystem); the debriefing reads the results from the
// fields below. The player's train reports the distance to the next station every frame
// (DistanceCovered); the recent run earnings set the credit prices of the permits.
//
// The driving-scene facts the rules read (the trip's scores, its station-stop count, the train's
// speed) are passed in by their callers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/GameData.h"

class PlayerData;

// One trip score as the scoring hands it over.
struct TripScore {
    ScoreType type = ScoreType::accuracy;
    float collectiveScore = 0.0f;
};

class PlayerDetails : public engine::Component {
    ENGINE_COMPONENT(PlayerDetails)

    static constexpr int kCompletedTrip = 22;  // the message number of a completed trip
    static constexpr std::size_t kKeptEarnings = 6;

    int constabtPermitXp = 20;
    int constantPermitCredit = 5;
    int previousPlayerXp = 0;  // the profile's experience before the last trip's was computed
    float taskCredits = 0.0f;
    float objectiveCredits = 0.0f;
    float finalCredits = 0.0f;
    float finalXp = 0.0f;
    float _currentdistance = 0.0f;
    float previousDistanceCovered = 0.0f;  // the last distance-to-station taken while moving
    float totalDistance = 0.0f;            // covered on the current leg
    float preViousTotalDistance = 0.0f;    // the leg's reference distance
    int creditIncreasedindex = 10;
    float permitXp = 0.0f;
    float permitCredit = 0.0f;
    float baseCreditValue = 50.0f;
    bool isDistanceAssigned = false;  // set at every stop: the next standing frame takes a new reference

    template <class V>
    void fields(V& v) {
        v("constabtPermitXp", constabtPermitXp);
        v("constantPermitCredit", constantPermitCredit);
        v("previousPlayerXp", previousPlayerXp);
        v("taskCredits", taskCredits);
        v("objectiveCredits", objectiveCredits);
        v("finalCredits", finalCredits);
        v("finalXp", finalXp);
        v("_currentdistance", _currentdistance);
        v("previousDistanceCovered", previousDistanceCovered);
        v("totalDistance", totalDistance);
        v("preViousTotalDistance", preViousTotalDistance);
        v("creditIncreasedindex", creditIncreasedindex);
        v("permitXp", permitXp);
        v("permitCredit", permitCredit);
        v("baseCreditValue", baseCreditValue);
        v("isDistanceAssigned", isDistanceAssigned);
    }

    void Init();
    // Every opening of the main menu: reloads and saves the profile and starts the play-time
    // ticker once per process. A failure goes to the crash report.
    void menuTimer();
    // Adds a signed amount to the credits (or the gems), floored at 0, refreshes the menu's
    // displays and saves the profile. Needs no instance: the shop pays through it too.
    static void CreditCountChanged(int amount, bool credits);
    // The trip's credits: `completionState` is the message that ended the trip (22 completed),
    // `mode` 0 for a career trip, 1 otherwise, `stationStops` the trip's station stops.
    void CreditsSystem(int completionState, int mode, int stationStops);
    // Some kept earning is at most finalCredits.
    bool CheckLargestValue() const;
    // The trip's experience from its scores and station stops.
    void XpSystem(const std::vector<TripScore>& scores, int stationStops);
    // Every frame while the player's train runs towards a station: the distance to it, rounded,
    // and the train's speed (0: standing).
    void DistanceCovered(float distance, float trainSpeed);
    // The credits a career scenario shows as playable.
    int playableCredits() const;

    bool tickerRunning() const;

  private:
    static PlayerData* profile();
    engine::RoutineHandle ticker_;
};
