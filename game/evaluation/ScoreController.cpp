/*
 * Rates the player's driving during a trip and keeps the running scores for accuracy, timeliness,
 * comfort and penalties. Initialize restores or creates the score records, points the
 * RunEvaluationHook calls at this controller and starts the comfort sampling. A station stop then
 * runs calculate, store and display in that order, while comfort and penalties change the scores
 * as they occur. Changed records are copied into the scenario data by keep, and a separate
 * per-type trip value is written beside them. Results reach the player as message cards picked by
 * slot number.
 */
#include "game/evaluation/ScoreController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/cab/PlayerStopHook.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CoachClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/evaluation/EndController.h"
#include "game/evaluation/MessageSystem.h"
#include "game/evaluation/RunEvaluationHook.h"
#include "game/presentation/HintHook.h"

ENGINE_REGISTER_COMPONENT(ScoreController)

namespace {

constexpr std::size_t index(ScoreType type) {
    return static_cast<std::size_t>(type);
}

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// Record i gets type i, because the scores are looked up by the numeric value of their ScoreType.
std::vector<ScoreData> freshScores() {
    std::vector<ScoreData> out(kScoreTypeCount);
    for (int i = 0; i < kScoreTypeCount; ++i)
        out[static_cast<std::size_t>(i)].type = static_cast<ScoreType>(i);
    // Comfort starts full because it is only ever reduced; the other types start from their
    // defaults and are built up.
    ScoreData& comfort = out[index(ScoreType::comfort)];
    comfort.currentScore = 100.0f;
    comfort.collectiveScore = 100.0f;
    return out;
}

// The scenario record's copy of a trip value.
void writeTripValue(ScoreType type, float value) {
    // Without a scenario record the value is dropped. A list that is too short is first extended
    // with zeros, so the indexed write stays in range.
    GameData* data = Game::gameData.get();
    if (!data) return;
    if (data->ScoreData.size() < static_cast<std::size_t>(kScoreTypeCount))
        data->ScoreData.resize(kScoreTypeCount, 0.0f);
    data->ScoreData[index(type)] = value;
}

}  // namespace

// Integer division gives one step per ten levels: level 25 gives 1, while levels below 10, or no
// profile at all, give -1. The result is also written to the profile.
int ScoreController::getDesignation() {
    PlayerData* profile = MainController::playerdata.get();
    const int level = profile ? profile->driverLevel : 1;
    const int designation = level / 10 - 1;
    if (profile) profile->designationValue = designation;
    return designation;
}

void ScoreController::Initialize() {
    const int designation = getDesignation();
    InflatedScoreDivision = BaseScoreDivision;
    // Each designation step moves the lower three bounds by 5 points, so designation 2 adds 10 and
    // -1 takes 5 off. Starting from the base values keeps a repeated Initialize from adding the
    // shift twice.
    for (std::size_t k = 0; k < 3; ++k) InflatedScoreDivision[k] = BaseScoreDivision[k] + 5 * designation;
    // The fourth bound stays at 100 whatever the designation, so a full rating still finds a
    // level.
    InflatedScoreDivision[3] = 100;
    const GameData* data = Game::gameData.get();
    // A complete set of records in the scenario data is carried on with; a missing or partial one
    // is replaced by fresh scores.
    if (data && data->scoreRecords.size() == static_cast<std::size_t>(kScoreTypeCount)) {
        scores = data->scoreRecords;
    } else {
        scores = freshScores();
        keep();
    }
    previousSpeed = 0.0f;
    // The hooks outlive this call, so they hold a reference and test it before each use instead of
    // capturing a bare pointer.
    engine::Ref<ScoreController> self(this);
    RunEvaluationHook::calculatePenalty = [self](int type) {
        if (ScoreController* s = self.get()) s->CalculatePenalty(static_cast<PenaltyType>(type));
    };
    // The order matters: the first call adds the stop to the running sum, the second averages that
    // sum, and the third reports both results. Run it once per stop, as each run adds another
    // rating.
    RunEvaluationHook::rateAccuracy = [self] {
        if (ScoreController* s = self.get()) {
            s->CalculateAccuracy();
            s->StoreAccuracyScore();
            s->DisplayAccuracyScore();
        }
    };
    RunEvaluationHook::rateTimeliness = [self] {
        if (ScoreController* s = self.get()) {
            s->CalculateTimeliness();
            s->StoreTimelinessScore();
            s->DisplayTimelinessScore();
        }
    };
    startRoutine(CalculateComfort(), "ScoreController.CalculateComfort");
}

// Returns the index of the first bound that is not below the score. Bounds are inclusive, and a
// negative score lands in the first level.
ScoreLevel ScoreController::GetScorePhrase(float score) const {
    for (std::size_t k = 0; k < InflatedScoreDivision.size(); ++k)
        if (score <= static_cast<float>(InflatedScoreDivision[k])) return static_cast<ScoreLevel>(k);
    return ScoreLevel::Null;
}

// Falls linearly with the distance on either side of the mark: 100 at zero, 50 at half of
// kStopRange. Beyond the range it goes negative, as nothing clamps it here.
float ScoreController::accuracyRating(float stoppingDistance) {
    return 100.0f * (1.0f - std::fabs(stoppingDistance) / kStopRange);
}

// One unit of `late` is two game minutes. Late arrivals keep 100 up to 2 units and reach 0 at 10,
// so 6 gives 50. Early ones keep 100 up to 1 unit and never drop below 30, reached at 5, so -3
// gives 65.
float ScoreController::timelinessRating(float late) {
    if (late > 0.0f) return 100.0f - std::clamp((late - 2.0f) / 8.0f, 0.0f, 1.0f) * 100.0f;
    return 100.0f - std::clamp((std::fabs(late) - 1.0f) / 4.0f, 0.0f, 1.0f) * 70.0f;
}

// Call this after every change to the scores; Initialize reads this copy back.
void ScoreController::keep() {
    if (GameData* data = Game::gameData.get()) data->scoreRecords = scores;
}

void ScoreController::queue(int slot) {
    if (MessageSystem* messages = messageSystem.get()) messages->messageQueue(slot);
}

void ScoreController::CalculateAccuracy() {
    if (scores.empty()) scores = freshScores();
    const float distance = PlayerStopHook::distance();
    ScoreData& s = score(ScoreType::accuracy);
    s.currentScore = accuracyRating(distance);
    s.previousScore += s.currentScore;
    engine::log::debug("stop accuracy: " + number(s.currentScore) + " at stopping distance " +
                       number(distance));
    keep();
}

void ScoreController::CalculateTimeliness() {
    if (scores.empty()) scores = freshScores();
    const GameData* data = Game::gameData.get();
    const float clock = data ? data->timer : 0.0f;
    // The clock counts hours, so 0.1 hours late becomes 3 units, or 6 game minutes, and rates
    // 87.5.
    const float late = (clock - PlayerStopHook::scheduledArrival()) * 30.0f;
    ScoreData& s = score(ScoreType::timeliness);
    s.currentScore = timelinessRating(late);
    // Only a stop made on time or early counts as a completed task here.
    if (late <= 0.0f)
        if (MessageSystem* messages = messageSystem.get()) messages->TaskCompletedCount();
    s.previousScore += s.currentScore;
    engine::log::debug("stop timeliness: " + number(s.currentScore) + " at " + number(late * 2.0f) +
                       " game minutes late");
    keep();
}

void ScoreController::store(ScoreType type) {
    if (scores.empty()) scores = freshScores();
    ScoreData& s = score(type);
    // The rated stop is always counted; a count of 0 would divide by zero.
    const int stops = std::max(1, PlayerStopHook::stopsMade());
    // previousScore is the sum of all ratings so far, so 80 and 60 over two stops give a trip
    // value of 70.
    s.collectiveScore = s.previousScore / static_cast<float>(stops);
    writeTripValue(type, s.collectiveScore);
    if (type == ScoreType::timeliness && s.collectiveScore <= 0.0f) s.collectiveScore = 0.0f;
    keep();
}

void ScoreController::StoreAccuracyScore() {
    store(ScoreType::accuracy);
}

void ScoreController::StoreTimelinessScore() {
    store(ScoreType::timeliness);
}

// Cards for the levels occupy consecutive slots from firstSlot. A Null level queues no card but is
// still counted under index 0.
void ScoreController::display(ScoreType type, int firstSlot) {
    if (scores.empty()) scores = freshScores();
    const ScoreLevel level = GetScorePhrase(score(type).currentScore);
    int k = 0;
    if (level != ScoreLevel::Null) {
        k = static_cast<int>(level);
        queue(firstSlot + k);
    }
    engine::log::debug(std::string(type == ScoreType::accuracy ? "accuracy" : "timeliness") + " level " +
                       std::string(engine::enumName(level)) + ", trip value " +
                       number(score(type).collectiveScore));
    if (type == ScoreType::accuracy) {
        accuracyScoreData(k);
    } else {
        TimelinessScoreData(k);
    }
    // The accuracy or timeliness objectives count the stops rated at their level or better.
    if (RunEvaluationHook::completedTask)
        RunEvaluationHook::completedTask(
            static_cast<int>(type == ScoreType::accuracy ? AgendaType::Accuracy : AgendaType::Timeliness), 0);
}

void ScoreController::DisplayAccuracyScore() {
    display(ScoreType::accuracy, 14);
}

void ScoreController::DisplayTimelinessScore() {
    display(ScoreType::timeliness, 18);
}

// Counts cumulatively: k = 2 raises entries 0, 1 and 2, so entry i holds the number of stops that
// reached index i or higher.
void ScoreController::accuracyScoreData(int k) {
    for (int i = 0; i <= k && i < 5; ++i)
        score(ScoreType::accuracy).scoreData[static_cast<std::size_t>(i)] += 1;
    keep();
}

void ScoreController::TimelinessScoreData(int k) {
    for (int i = 0; i <= k && i < 5; ++i)
        score(ScoreType::timeliness).scoreData[static_cast<std::size_t>(i)] += 1;
    keep();
}

// Compares the speed with the sample taken kComfortSeconds earlier, for as long as the routine
// runs.
engine::Routine ScoreController::CalculateComfort() {
    while (true) {
        const float speed = PlayerStopHook::speed();
        // Zero doubles as "no earlier sample", so pulling away from a standstill is not judged.
        if (previousSpeed != 0.0f) {
            const float diff = speed - previousSpeed;
            if (diff > kHarshRise || diff < kHarshFall) {
                discomfortLevel = diff;
                // While the run is in its Stopping state harsh changes cost nothing, though
                // sampling goes on.
                if (EndController::EndGameState != EndGameStates::Stopping) {
                    StoreComfortScore();
                    DisplayComfortScore();
                }
            }
        }
        previousSpeed = speed;
        co_await engine::seconds(kComfortSeconds);
    }
}

void ScoreController::StoreComfortScore() {
    if (scores.empty()) scores = freshScores();
    ScoreData& s = score(ScoreType::comfort);
    // Here currentScore is the running value itself, not one stop's rating: a change of -4 takes
    // 100 down to 96.
    s.currentScore -= std::fabs(discomfortLevel);
    s.collectiveScore = s.currentScore;
    writeTripValue(ScoreType::comfort, s.collectiveScore);
    s.currentScore = std::max(s.currentScore, 0.0f);
    s.collectiveScore = std::max(s.collectiveScore, 0.0f);
    engine::log::debug("comfort: " + number(s.collectiveScore) + " after a change of " +
                       number(discomfortLevel));
    keep();
}

void ScoreController::DisplayComfortScore() {
    // Slot 33 answers a harsh rise in speed, 35 a harsh fall; discomfortLevel must already hold
    // the change.
    queue(discomfortLevel > 0.0f ? 33 : 35);
}

// False as well when the scenario data, the catalogue, a coach id of at least 1 or the coach
// record is missing.
bool ScoreController::passengerCoaches() {
    const GameData* data = Game::gameData.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const CoachClass* coaches = data && catalogue && data->coach_id >= 1
                                    ? catalogue->GetRecordFromID<CoachClass>(data->coach_id)
                                    : nullptr;
    return coaches && coaches->coachType != CoachType::Goods;
}

void ScoreController::CalculatePenalty(PenaltyType type) {
    const auto which = static_cast<std::size_t>(type);
    // Hook callers pass a plain int, so the value is checked before it indexes the table.
    if (which >= kPenalties.size()) {
        engine::log::warning("penalty: no kind " + std::to_string(which) + ", skipped");
        return;
    }
    if (scores.empty()) scores = freshScores();
    // The door hint is asked for only when the train carries passenger coaches; the penalty
    // applies either way.
    if (type == PenaltyType::DoorUnopened && passengerCoaches()) HintHook::ask(HelpType::Door);
    ScoreData& s = score(ScoreType::penalty);
    s.collectiveScore += kPenalties[which].amount;
    queue(kPenalties[which].slot);
    // The sum is capped before it is written, and the trip value is a third of it: a sum of 3 is
    // written as 1.
    s.collectiveScore = std::min(s.collectiveScore, kPenaltyCap);
    writeTripValue(ScoreType::penalty, s.collectiveScore / 3.0f);
    engine::log::debug("penalty " + std::string(engine::enumName(type)) + " " +
                       number(kPenalties[which].amount) + ": sum " + number(s.collectiveScore));
    keep();
}
