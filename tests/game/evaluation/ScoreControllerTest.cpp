#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/evaluation/EvaluationFixture.h"

using namespace evaltest;

namespace {

struct Scoring : RunEvaluation {
    void SetUp() override {
        MainController::playerdata->driverLevel = 5;
        scoring->Initialize();
    }
    // One stop rated as the stop routine rates it, `late` in units of two game minutes.
    void rateStop(float distance, float late) {
        stop.stopsMade += 1;
        stop.stoppingDistance = distance;
        stop.timeDifference = 8.0f;
        scenario->timer = 8.0f + late / 30.0f;
        scoring->CalculateAccuracy();
        scoring->StoreAccuracyScore();
        scoring->DisplayAccuracyScore();
        scoring->CalculateTimeliness();
        scoring->StoreTimelinessScore();
        scoring->DisplayTimelinessScore();
    }
    const ScoreData& score(ScoreType t) { return scoring->score(t); }
};

}  // namespace

// A stop at the stop point rates 100 and one at the edge of the range almost 0; arriving up to two
// minutes late or one minute early rates 100, ten minutes late 0, five or more minutes early 30.
// Arrivals that are not late count a completed task.
TEST_F(Scoring, StopRatingsRiseToOneHundredForAnExactPunctualStop) {
    struct Case {
        float distance, late;
        float accuracy, timeliness;
        int tasks;
    };
    const std::vector<Case> cases = {
        {0, 0, 100, 100, 1},    {15, 2, 50, 100, 0},       {-15, 6, 50, 50, 0},     {29, 10, 3.33f, 0, 0},
        {-29, 14, 3.33f, 0, 0}, {1, -2, 96.67f, 82.5f, 1}, {-1, -5, 96.67f, 30, 1}, {5, -9, 83.33f, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.distance << ", a " << c.late);
        scenario->taskCompletedCount = 0;
        rateStop(c.distance, c.late);
        EXPECT_NEAR(score(ScoreType::accuracy).currentScore, c.accuracy, 0.01f);
        EXPECT_NEAR(score(ScoreType::timeliness).currentScore, c.timeliness, 0.01f);
        EXPECT_EQ(scenario->taskCompletedCount, c.tasks);
    }
}

// Thresholds rise by five per designation (driver level / 10 − 1) but the last stays 100; a rating
// takes the first threshold at or above it, none above the last.
TEST_F(Scoring, LevelsFollowTheThresholdsOfTheDriverLevel) {
    struct Band {
        int driverLevel, designation;
        std::array<int, 4> thresholds;
        std::vector<std::pair<float, ScoreLevel>> levels;
    };
    const std::vector<Band> bands = {
        {5,
         -1,
         {30, 50, 70, 100},
         {{0, ScoreLevel::Average},
          {30, ScoreLevel::Average},
          {30.5f, ScoreLevel::Good},
          {70, ScoreLevel::Great},
          {100, ScoreLevel::Perfect},
          {100.5f, ScoreLevel::Null}}},
        {15,
         0,
         {35, 55, 75, 100},
         {{35, ScoreLevel::Average}, {55.5f, ScoreLevel::Great}, {90, ScoreLevel::Perfect}}},
        {65,
         5,
         {60, 80, 100, 100},
         {{60, ScoreLevel::Average}, {80, ScoreLevel::Good}, {100, ScoreLevel::Great}}},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.driverLevel);
        MainController::playerdata->driverLevel = b.driverLevel;
        scoring->Initialize();
        EXPECT_EQ(scoring->InflatedScoreDivision, b.thresholds);
        EXPECT_EQ(MainController::playerdata->designationValue, b.designation);
        for (auto [rating, level] : b.levels) EXPECT_EQ(scoring->GetScorePhrase(rating), level) << rating;
    }
}

// The trip values average all stops; each stop queues its level's cards and counts itself at its
// level and every lower one; a rating above every threshold shows nothing and counts at level 0.
TEST_F(Scoring, StopsAverageAndCountByLevel) {
    rateStop(0, 0);     // 100 Perfect, 100 Perfect
    rateStop(15, 7);    // 50 Good, 37.5 Good
    rateStop(-24, -6);  // 20 Average, 30 Average
    const ScoreData& accuracy = score(ScoreType::accuracy);
    const ScoreData& timeliness = score(ScoreType::timeliness);
    EXPECT_NEAR(accuracy.collectiveScore, 170.0f / 3, 0.01f);
    EXPECT_NEAR(timeliness.collectiveScore, 167.5f / 3, 0.01f);
    EXPECT_NEAR(scenario->ScoreData[0], 170.0f / 3, 0.01f);
    EXPECT_EQ(accuracy.scoreData, (std::array<int, 5>{3, 2, 1, 1, 0}));
    EXPECT_EQ(timeliness.scoreData, (std::array<int, 5>{3, 2, 1, 1, 0}));
    EXPECT_EQ(queued(), (std::vector<int>{17, 21, 15, 19, 14, 18}));

    // Above every threshold (a hand-made rating): no card, counted at level 0.
    panel->queue.clear();
    scoring->scores[0].currentScore = 101.0f;
    scoring->DisplayAccuracyScore();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(accuracy.scoreData, (std::array<int, 5>{4, 2, 1, 1, 0}));
}

// Comfort is judged once a second against the previous sample unless that was a standstill: a rise
// above 4.5 or a fall below −5 costs its size and queues slot 33 or 35. The level stops at 0 while
// the scenario's copy does not; nothing is judged while the trip ends.
TEST_F(Scoring, ComfortFallsWithHarshSpeedChanges) {
    struct Sample {
        float speed;
        float comfort;
        std::vector<int> cards;
    };
    const std::vector<Sample> samples = {
        {0, 100, {}},   {10, 100, {}}, {16, 94, {33}}, {17, 94, {}},
        {11, 88, {35}}, {0, 77, {35}}, {9, 77, {}},    {99, 0, {33}},
    };
    world.runFrame();
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.speed);
        panel->queue.clear();
        speed = s.speed;
        seconds(1.0f);
        EXPECT_EQ(score(ScoreType::comfort).collectiveScore, s.comfort);
        EXPECT_EQ(queued(), s.cards);
    }
    EXPECT_EQ(scenario->ScoreData[3], 77.0f - 90.0f);
    EXPECT_EQ(score(ScoreType::comfort).currentScore, 0.0f);

    EndController::EndGameState = EndGameStates::Stopping;
    panel->queue.clear();
    speed = 0;
    seconds(2.0f);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(scoring->discomfortLevel, -99.0f);
}

// Each penalty adds its amount and queues its card; the sum stops at 300 and the scenario keeps a
// third of it.
TEST_F(Scoring, PenaltiesAddUpToTheCap) {
    struct Case {
        PenaltyType type;
        float amount;
        int slot;
    };
    const std::vector<Case> cases = {
        {PenaltyType::Overspeed, 10, 10},     {PenaltyType::StationMissed, 50, 8},
        {PenaltyType::SignalBroke, 50, 2},    {PenaltyType::EarlyDeparture, 25, 36},
        {PenaltyType::DoorUnclosed, 20, 37},  {PenaltyType::DoorUnopened, 20, 38},
        {PenaltyType::CrashedBuffer, 20, 32},
    };
    float sum = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::enumName(c.type));
        panel->queue.clear();
        scoring->CalculatePenalty(c.type);
        sum += c.amount;
        EXPECT_EQ(score(ScoreType::penalty).collectiveScore, sum);
        EXPECT_NEAR(scenario->ScoreData[2], sum / 3, 0.001f);
        EXPECT_EQ(queued(), std::vector<int>{c.slot});
    }
    scoring->Initialize();  // a new trip
    scenario->ClearData();
    scoring->Initialize();
    for (int i = 0; i < 7; ++i) scoring->CalculatePenalty(PenaltyType::StationMissed);
    EXPECT_EQ(score(ScoreType::penalty).collectiveScore, 300.0f);
    EXPECT_EQ(scenario->ScoreData[2], 100.0f);
}

// A reload of the driving scene in mid-trip goes on from the kept records: the averages over all
// stops of the trip, the level counts, the comfort and the full penalty sum.
TEST_F(Scoring, AReloadGoesOnFromTheKeptRecords) {
    rateStop(3, 0);  // accuracy 90
    rateStop(-3, 0);
    scoring->CalculatePenalty(PenaltyType::Overspeed);
    scoring->CalculatePenalty(PenaltyType::StationMissed);
    world.runFrame();
    speed = 10;
    seconds(1.0f);
    speed = 20;
    seconds(1.0f);  // comfort 90

    scoring->destroy();
    world.runFrame();
    scoring = world.createObject("ScoreController")->addComponent<ScoreController>();
    scoring->messageSystem = panel;
    scoring->Initialize();
    EXPECT_EQ(score(ScoreType::penalty).collectiveScore, 60.0f);
    EXPECT_EQ(score(ScoreType::comfort).collectiveScore, 90.0f);
    rateStop(3, 0);
    EXPECT_NEAR(score(ScoreType::accuracy).collectiveScore, 90.0f, 0.01f);
    EXPECT_EQ(score(ScoreType::accuracy).scoreData[3], 3);
    scoring->CalculatePenalty(PenaltyType::Overspeed);
    EXPECT_EQ(score(ScoreType::penalty).collectiveScore, 70.0f);
    EXPECT_NEAR(scenario->ScoreData[2], 70.0f / 3, 0.001f);

    scenario->ClearData();
    EXPECT_TRUE(scenario->scoreRecords.empty());
}
