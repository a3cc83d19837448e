#include <gtest/gtest.h>

#include <string>

#include "game/core/DrivingPermit.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/LocationPermit.h"
#include "game/evaluation/DebriefingScreenController.h"
#include "game/evaluation/DebriefingStage1.h"
#include "game/evaluation/DebriefingStage2.h"
#include "game/evaluation/DebriefingStage3.h"
#include "tests/game/core/PermitFixture.h"

// The rewards a trip brings the profile, worked out in full when the second page opens.
TEST(DebriefingRewards, LevelUpsGemsAndCreditsByTrip) {
    struct Case {
        int level, xp;
        float tripXp, credits;
        int outcome, objectives, stops;
        int wantLevel, wantXp, wantLevelUps, wantGems, wantCredits;
    };
    const Case cases[] = {
        {1, 100, 80.0f, 12.7f, 22, 0, 1, 2, 30, 1, 2, 12},  // fills 150, carries 30 into level 2
        {1, 100, 0.0f, 0.0f, 22, 0, 1, 1, 100, 0, 1, 0},    // no XP: the meter stays
        {1, 100, 50.0f, 0.0f, 13, 0, 4, 1, 150, 0, 0, 0},   // exactly full: no level-up; failed, 4 stops
        {1, 0, 600.0f, 3.0f, 22, 3, 12, 3, 150, 2, 6, 3},   // 150 + 300 filled, 150 left; 4 finishing + 2
        {2, 10, 5.9f, 0.0f, 31, 1, 0, 2, 15, 0, 0, 0},      // a target below one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.xp) + "+" + std::to_string(c.tripXp));
        const auto r =
            DebriefingStage2::compute(c.level, c.xp, c.tripXp, c.credits, c.outcome, c.objectives, c.stops);
        EXPECT_EQ(r.level, c.wantLevel);
        EXPECT_EQ(r.xp, c.wantXp);
        EXPECT_EQ(r.levelUps, c.wantLevelUps);
        EXPECT_EQ(r.gems(), c.wantGems);
        EXPECT_EQ(r.credits, c.wantCredits);
        ASSERT_FALSE(r.meter.empty());
        EXPECT_EQ(r.meter.back().to, c.wantXp);
    }
    EXPECT_EQ(DebriefingStage2::range(1), 150);
    EXPECT_EQ(DebriefingStage2::range(2), 300);
}

TEST(DebriefingSummary, TheSentenceNamesTheTripItsDurationAndStops) {
    DebriefingStage1::Summary s{"Starter Electric", "Aldenbrück", "Hohenfeld", 8.0f, 10.67f, false, 2, 2};
    EXPECT_EQ(
        DebriefingStage1::summarySentence(s),
        "Starter Electric started from Aldenbrück at 08:00 and arrived at Hohenfeld. The duration of travel "
        "was 160 minutes. The train made 2 out of the total 2 stops.");
    s.failed = true;
    s.stopsMade = 1;
    s.startHour = 23.5f;
    s.endHour = 0.75f;  // across midnight
    EXPECT_EQ(
        DebriefingStage1::summarySentence(s),
        "Starter Electric started from Aldenbrück at 23:00 and failed to reach Hohenfeld. The duration of "
        "travel was 75 minutes. The train made 1 out of the total 2 stops.");
    s.startHour = 10.3f;
    EXPECT_EQ(DebriefingStage1::summarySentence(s).substr(0, 48),
              "Starter Electric started from Aldenbrück at 10:");
}

TEST(DebriefingFrame, RemapIsUnclamped) {
    EXPECT_FLOAT_EQ(DebriefingScreenController::Remap(6, 2, 10, 0, 100), 50.0f);
    EXPECT_FLOAT_EQ(DebriefingScreenController::Remap(12, 2, 10, 0, 100), 125.0f);
}

// The third page's suggestions over a permit manager: a station first, a stop limit at exactly the
// driver level for the stations owned, then one candidate per category in turn up to
// min(6, S − u), and a last check against the profile.
struct DebriefingSuggestions : PermitTest {
    GameData* scenario = nullptr;
    DebriefingStage3* stage = nullptr;
    DebriefingSuggestions() {
        scenario = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData.reset(scenario);
        stage = world.createObject("Stage3")->addComponent<DebriefingStage3>();
        profile->driverLevel = 2;
        profile->availableGems = 3;
    }
    LocationPermit* station(const std::string& name, int id, int city,
                            PermitState state = PermitState::dependent) {
        auto* p = add<LocationPermit>(name, id, 1, state);
        p->permitCategory = PermitCategory::Location;
        p->cityId = city;
        return p;
    }
    DrivingPermit* stopLimit(const std::string& name, int id, int level, float rangeMin) {
        auto* p = add<DrivingPermit>(name, id, level);
        p->permitCategory = PermitCategory::Driving;
        p->type = DrivingPermitType::StopLimit;
        p->rangeMin = rangeMin;
        return p;
    }
};

TEST_F(DebriefingSuggestions, StationStopLimitThenOnePerCategoryInTurn) {
    station("Station7", 1, 7);
    station("Station8", 2, 8, PermitState::purchased);
    stopLimit("StopsOther", 3, 1, 0.0f);  // not the driver level: never suggested
    stopLimit("Stops", 4, 2, 0.0f);
    add("F1", 5, 1);
    add("F2", 6, 1);
    add("F3", 7, 1);
    add("Gems", 8, 1, PermitState::dependent, 5);  // a candidate, dropped by the last check (3 gems)
    add("Cam", 9, 2)->permitCategory = PermitCategory::Camera;
    registerPermits();
    stage->PermitTakenDebrefying();
    // S = 5 candidates (F1, F2, F3, Gems, Cam), u = 2: T = 3 suggestions in all, so one candidate.
    EXPECT_EQ(stage->unusedPermit, (std::vector<int>{1, 4, 5}));
    EXPECT_TRUE(stage->newUnlocks);
    // With the station and the stop limit owned: T = min(6, 5 − 0) = 5, taken Feature, Camera, then
    // Feature; the gem permit the profile cannot pay is dropped by the last check.
    for (Permit* p : controller->permits)
        if (p->permitId == 1 || p->permitId == 4) p->state = PermitState::purchased;
    stage->PermitTakenDebrefying();
    EXPECT_EQ(stage->unusedPermit, (std::vector<int>{5, 9, 6, 7}));
    EXPECT_TRUE(stage->newUnlocks);
}

TEST_F(DebriefingSuggestions, OneSuggestionIsNotEnoughForTheNextPage) {
    station("Station7", 1, 7);
    add("Far", 2, 4);  // beyond the driver level + 1
    registerPermits();
    stage->PermitTakenDebrefying();
    EXPECT_EQ(stage->unusedPermit, (std::vector<int>{1}));
    EXPECT_FALSE(stage->newUnlocks);
}
