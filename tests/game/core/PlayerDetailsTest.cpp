/*
 * Checks the figures worked out for a trip, namely experience, credits and distance, and the
 * play-time ticker of the main menu. `PlayerDetails` takes the trip from `Game::gameData` and the
 * profile from `MainController`, leaves results in its own fields and writes some of them to the
 * profile. Distance feeds experience: `DistanceCovered` leaves the length of the last leg in
 * `totalDistance`, which `XpSystem` uses. The earnings that `CreditsSystem` records in turn feed
 * `playableCredits`.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/PlayerHistory.h"
#include "game/core/SaveTextFile.h"
#include "tests/support/ContentTestSupport.h"

namespace {
struct PlayerDetailsTest : contenttest::GameWorldTest {
    PlayerDetails* details = nullptr;
    GameData* trip = nullptr;

    PlayerDetailsTest() {
        MainController::playerdata = std::make_shared<PlayerData>();
        MainController::playerHistory = std::make_shared<PlayerHistory>();
        trip = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData = trip;
        details = world.createObject("PlayerDetails")->addComponent<PlayerDetails>();
        MainController::playerDetails = details;
        // Comes last, once the profile, the history and the trip that `PlayerDetails` works with
        // are in place.
        details->Init();
    }
    // Follows the pointer at each call, because a load replaces the profile object and a stored
    // reference would go stale.
    PlayerData& profile() { return *MainController::playerdata; }
};

// Penalty is the last parameter but comes before comfort in the list; a score is told by its type,
// not by its place.
std::vector<TripScore> scores(float accuracy, float timeliness, float comfort, float penalty) {
    return {{ScoreType::accuracy, accuracy},
            {ScoreType::timeliness, timeliness},
            {ScoreType::penalty, penalty},
            {ScoreType::comfort, comfort}};
}
}  // namespace

TEST_F(PlayerDetailsTest, ExperienceOfATrip) {
    struct Case {
        const char* name;
        std::vector<TripScore> scores;
        float legDistance;
        int stops;
        int level;
        float xp;
        int flawless;
    };
    // The rows fit this sum: accuracy, timeliness and comfort less 0.7 of the penalty, divided by
    // 3 and held at 20 or more, times 1.5 per 1000 of distance, plus 5 per stop times the level.
    // For the first row that is (270 - 21) / 3 = 83, then 83 * 1.5 * 5 = 622.5, plus 5 * 3 * 2 =
    // 30, which makes 652.5, cut to 652.
    const std::vector<Case> cases = {
        {"the worked example", scores(90, 90, 90, 30), 5000, 3, 2, 652, 0},
        {"every score 0 still uses 20", scores(0, 0, 0, 0), 1000, 0, 1, 30, 0},
        {"penalties below the floor", scores(20, 20, 20, 300), 1000, 0, 1, 30, 0},
        {"the half is cut toward zero", scores(50, 50, 50, 0), 1500, 0, 1, 112, 0},
        {"a flawless trip", scores(100, 100, 100, 0), 2000, 1, 1, 305, 1},
        {"no distance: stops only", scores(90, 90, 90, 0), 0, 4, 3, 60, 0},
        {"a penalty sum of 150 counts whole", scores(90, 90, 90, 150), 1000, 0, 1, 82, 0},
    };
    for (const auto& c : cases) {
        // Assigning into the held object keeps the pointer and clears what the last case counted,
        // such as the flawless trips.
        profile() = PlayerData();
        profile().playerXp = 400;
        profile().driverLevel = c.level;
        details->totalDistance = c.legDistance;
        details->XpSystem(c.scores, c.stops);
        EXPECT_FLOAT_EQ(details->finalXp, c.xp) << c.name;
        EXPECT_EQ(details->previousPlayerXp, 400) << c.name;
        EXPECT_EQ(profile().flawsLessTrips, c.flawless) << c.name;
        EXPECT_EQ(profile().playerXp, 400) << c.name << ": the debriefing adds it";
    }
}

TEST_F(PlayerDetailsTest, CreditsOfATripAndTheRecentEarnings) {
    struct Case {
        const char* name;
        int mode;
        int ending;
        int tasks, objectives, stops, permitsUsed;
        std::vector<float> before;
        float task, objective, permit, total;
        std::vector<float> after;
    };
    const std::vector<float> full = {60, 90, 120, 80, 70, 100};
    // Objectives give 5 each and permits 3 each, so the completed career trip earns 52 + 10 + 3 =
    // 65. A free drive earns from permits alone. Totals of 50 or more go into a list of at most
    // six. When it is full, 65 still gets in because it is not below the stored 60; it goes to the
    // end, and the oldest entry, at the front, drops out.
    const std::vector<Case> cases = {
        {"free drive: 3 per permit, below 50", 1, 22, 5, 5, 4, 3, {}, 0, 0, 9, 9, {}},
        {"free drive with 17 permits", 1, 22, 0, 0, 0, 17, {}, 0, 0, 51, 51, {51}},
        {"completed career trip", 0, 22, 5, 2, 4, 1, {}, 52, 10, 3, 65, {65}},
        {"career trip not completed: no task credits", 0, 13, 5, 2, 4, 0, {}, 0, 10, 0, 10, {}},
        {"exactly 50 is kept", 0, 0, 0, 10, 0, 0, {}, 0, 50, 0, 50, {50}},
        {"a full list drops its oldest for an earning as large as one of them",
         0,
         22,
         5,
         2,
         4,
         1,
         full,
         52,
         10,
         3,
         65,
         {90, 120, 80, 70, 100, 65}},
        {"a full list keeps out an earning below all", 0, 22, 0, 10, 0, 0, full, 0, 50, 0, 50, full},
        {"five entries grow to six", 0, 22, 0, 12, 0, 0, {1, 2, 3, 4, 5}, 0, 60, 0, 60, {1, 2, 3, 4, 5, 60}},
    };
    for (const auto& c : cases) {
        // Without this the file of an earlier case would answer the `Exists` check below.
        SaveTextFile::RemovedData("PlayerData");
        profile().creditsData = c.before;
        trip->taskCompletedCount = c.tasks;
        trip->agendaCompletedCount = c.objectives;
        trip->usedPermitGameplay.clear();
        for (int i = 0; i < c.permitsUsed; ++i) trip->usedPermitGameplay.push_back(100 + i);
        details->CreditsSystem(c.ending, c.mode, c.stops);
        EXPECT_FLOAT_EQ(details->taskCredits, c.task) << c.name;
        EXPECT_FLOAT_EQ(details->objectiveCredits, c.objective) << c.name;
        EXPECT_FLOAT_EQ(details->permitCredit, c.permit) << c.name;
        EXPECT_FLOAT_EQ(details->finalCredits, c.total) << c.name;
        EXPECT_EQ(profile().creditsData, c.after) << c.name;
        // The file is written from a total of 50 up, even when a full list has turned the earning
        // away.
        EXPECT_EQ(SaveTextFile::Exists("PlayerData"), c.total >= 50) << c.name;
    }
}

TEST_F(PlayerDetailsTest, PlayableCreditsFollowTheOldestEarnings) {
    struct Case {
        std::vector<float> earnings;
        int credits;
    };
    // With no earnings or only five the result is 10. In the last row the three 500s at the newest
    // end do not lift the result above 5.
    for (const Case& c : {Case{{}, 10}, Case{{100, 100, 100, 100, 100}, 10},
                          Case{{60, 90, 120, 80, 70, 100}, 21}, Case{{10, 10, 10, 500, 500, 500}, 5}}) {
        profile().creditsData = c.earnings;
        EXPECT_EQ(details->playableCredits(), c.credits) << c.earnings.size();
    }
}

TEST_F(PlayerDetailsTest, TheDistanceOfEveryLegIsCounted) {
    // Drives one leg from `from` down to 0 in steps of 10. The first call, at speed 0 and with the
    // flag set, takes `from` as the new reference; without the flag no new leg would begin.
    auto drive = [&](float from) {
        details->isDistanceAssigned = true;  // the stop routine sets it at every stop
        details->DistanceCovered(from, 0.0f);
        for (float d = from - 10.0f; d >= 0.0f; d -= 10.0f) {
            details->DistanceCovered(d, 12.0f);
            details->DistanceCovered(d, 12.0f);  // the same distance again changes nothing
        }
    };
    drive(1000.0f);
    EXPECT_EQ(profile().milesDriven, 1000);
    EXPECT_FLOAT_EQ(details->totalDistance, 1000.0f);
    drive(800.0f);
    // The miles add up over the legs, 1000 + 800, while `totalDistance` is replaced by the latest
    // leg.
    EXPECT_EQ(profile().milesDriven, 1800);
    EXPECT_FLOAT_EQ(details->totalDistance, 800.0f) << "the experience takes the last leg";

    // moving away beyond the reference counts nothing; standing without a stop takes no new leg
    details->DistanceCovered(900.0f, 12.0f);
    details->DistanceCovered(500.0f, 0.0f);
    EXPECT_EQ(profile().milesDriven, 1800);
    EXPECT_FLOAT_EQ(details->preViousTotalDistance, 800.0f);
}

TEST_F(PlayerDetailsTest, TheMainMenuReloadsTheProfileAndStartsOneTicker) {
    PlayerData saved;
    saved.availableCredits = 777;
    ASSERT_TRUE(SaveTextFile::SaveData("PlayerData", saved));
    for (int i = 0; i < 5; ++i) details->menuTimer();
    EXPECT_EQ(profile().availableCredits, 777);
    EXPECT_TRUE(details->tickerRunning());
    // Read after the reload, because the profile the test began with is no longer the held one.
    // The tolerance of 1 below covers where between two ticks the counting starts.
    const int before = profile().totalPlayableTime;
    world.runFrames(600);  // ten seconds: ten ticks, not fifty
    EXPECT_NEAR(profile().totalPlayableTime - before, 10, 1);
}
