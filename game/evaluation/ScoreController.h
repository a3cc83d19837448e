#pragma once
// The four scores of a trip, reached as InputController::scoreController: stopping accuracy and
// timeliness, rated at every station stop; comfort, sampled once a second from the change of speed;
// and the penalty sum, raised by rule breaches.
//
// Ratings run from 0 (worst) to 100 (best): accuracy = 100 × (1 − |d| / 30) for a stop d units short
// of or past the stop point; timeliness falls from 100 two minutes late to 0 ten minutes late, and
// from 100 one minute early to 30 five or more minutes early. Each rating gets a level against four
// thresholds that rise with the driver level (the first threshold at or above the rating; none above
// the last), which picks a message card and is counted per level.
//
// The records are kept in the scenario record as they change (GameData::scoreRecords, with the trip
// values in GameData::ScoreData, the penalty there as a third), so that a reload of the driving scene
// in mid-trip goes on from them.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumNames.h"
#include "game/core/Agenda.h"
#include "game/core/GameData.h"
#include "game/core/PenaltyType.h"

class MessageSystem;

class ScoreController : public engine::Component {
    ENGINE_COMPONENT(ScoreController)
  public:
    static constexpr float kStopRange = 30.0f;  // a stop is made within this distance
    static constexpr float kPenaltyCap = 300.0f;
    static constexpr float kHarshRise = 4.5f;  // speed units per comfort sample
    static constexpr float kHarshFall = -5.0f;
    static constexpr float kComfortSeconds = 1.0f;

    struct Penalty {
        float amount;
        int slot;
    };
    // Amount and message slot of each PenaltyType.
    static constexpr std::array<Penalty, 7> kPenalties = {
        {{10, 10}, {50, 8}, {50, 2}, {25, 36}, {20, 37}, {20, 38}, {20, 32}}};

    std::array<int, 4> BaseScoreDivision{35, 55, 75, 100};
    std::array<int, 4> InflatedScoreDivision{35, 55, 75, 100};
    std::vector<ScoreData> scores;  // indexed by ScoreType
    float discomfortLevel = 0.0f;
    float previousSpeed = 0.0f;
    engine::Ref<MessageSystem> messageSystem;  // where the level and penalty cards go

    // Thresholds from the driver level, the four records (restored from the scenario record after a
    // reload in mid-trip) and the comfort routine.
    void Initialize();
    // Driver level / 10 − 1, stored in the profile.
    int getDesignation();
    ScoreLevel GetScorePhrase(float score) const;

    void CalculateAccuracy();
    void StoreAccuracyScore();
    void DisplayAccuracyScore();
    void accuracyScoreData(int k);
    void CalculateTimeliness();
    void StoreTimelinessScore();
    void DisplayTimelinessScore();
    void TimelinessScoreData(int k);

    engine::Routine CalculateComfort();
    void StoreComfortScore();
    void DisplayComfortScore();

    void CalculatePenalty(PenaltyType type);

    // The ratings of a stop from its stopping distance, and from how late it is in units of two
    // game minutes (positive when late).
    static float accuracyRating(float stoppingDistance);
    // Whether the trip's coaches carry passengers (they are not goods wagons): the door hint's test.
    static bool passengerCoaches();
    static float timelinessRating(float late);

    ScoreData& score(ScoreType type) { return scores[static_cast<std::size_t>(type)]; }

    template <class V>
    void fields(V& v) {
        v("BaseScoreDivision", BaseScoreDivision);
        v("InflatedScoreDivision", InflatedScoreDivision);
        v("scores", scores);
        v("discomfortLevel", discomfortLevel);
        v("previousSpeed", previousSpeed);
        v("messageSystem", messageSystem);
    }

  private:
    void store(ScoreType type);
    void display(ScoreType type, int firstSlot);
    void keep();
    void queue(int slot);
};
