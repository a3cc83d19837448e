/*
 * Checks the counters that `PlayerHistory` keeps in the held profile: the daily streak, play time,
 * speed, distance, stops and favourites. The history is a plain object and borrows a component
 * only to run its ticker. Time comes from two sources, a device clock that the fixture sets and
 * the frames of the world. Counts build up from call to call, so the order of the steps and table
 * rows matters.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineInfo.h"
#include "game/core/GameData.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDetails.h"
#include "game/core/PlayerHistory.h"
#include "game/core/Routeinfo.h"
#include "game/core/SaveTextFile.h"
#include "tests/support/ContentTestSupport.h"

namespace {
// 2024-03-01 12:00:00 UTC
constexpr engine::Timestamp kStart{638448912000000000};

struct PlayerHistoryTest : contenttest::GameWorldTest {
    PlayerHistory history;

    PlayerHistoryTest() {
        MainController::playerdata = std::make_shared<PlayerData>();
        DeviceClock::current().setNow(kStart);
    }
    PlayerData& profile() { return *MainController::playerdata; }

    // The built-in locomotive and route catalogues, as the second start registers them.
    void catalogue() {
        auto* aam = world.createObject("AllAssetManager")->addComponent<AllAssetManager>();
        // The vector is sized for all kinds first, because a catalogue is picked by its kind.
        // Slots 0 and 2 take the locomotives and the routes; the others stay empty in these tests.
        aam->Infos.resize(kInfoKindCount);
        aam->Infos[0] = engine::instantiate(*engine::Resources::load("Velmora_info/engineinfo"));
        aam->Infos[2] = engine::instantiate(*engine::Resources::load("Velmora_info/routeinfo"));
        MainController::allAssetManager = aam;
        MainController::engineInfo = aam->info<EngineInfo>(AssetBundleType::engine);
        MainController::routeInfo = aam->info<Routeinfo>(AssetBundleType::route);
    }
};
}  // namespace

TEST_F(PlayerHistoryTest, TheDailyStreakCountsDaysAndForgivesOneMissedDay) {
    struct Call {
        double hours;  // since the first call
        int current;
        int longest;
    };
    // The start is noon on day 1. Hour 10 falls on the same day, hour 30 on day 2 and hour 72 on
    // day 4: day 3 is missed and forgiven, so the count goes from 2 to 4. Hour 150 is day 7, with
    // two days missed, and the count is 1 again. The longest streak reads 3 at hour 72 and 4 at
    // the call after it.
    const std::vector<Call> calls = {{0, 1, 1}, {10, 1, 1}, {30, 2, 2}, {72, 4, 3}, {150, 1, 4}};
    for (const auto& c : calls) {
        DeviceClock::current().setNow(engine::Timestamp{
            kStart.ticks + static_cast<std::int64_t>(c.hours * 3600.0 * TimeSpan::ticksPerSecond)});
        history.CurrentStreak();
        EXPECT_EQ(profile().currentStreakDays, c.current) << c.hours << " h";
        EXPECT_EQ(profile().longestStreakDays, c.longest) << c.hours << " h";
    }
}

TEST_F(PlayerHistoryTest, ThePlayTimeTickerOffersTheRewardedUnlockAfter900Seconds) {
    auto* holder = world.createObject("PlayerDetails")->addComponent<PlayerDetails>();
    // `history` is not a component, so another object carries its routine from frame to frame.
    holder->startRoutine(history.StartUp());
    EXPECT_EQ(profile().totalPlayableTime, 1) << "the first tick comes at once";
    // The limit is in frames: 62 for a tick leaves a little room over the 60 that make a second.
    ASSERT_TRUE(world.runUntil([&] { return profile().totalPlayableTime == 900; }, 900 * 62));
    EXPECT_EQ(profile().rewardAdsCount, 900.0f);
    EXPECT_FALSE(profile().isRewardAds);
    ASSERT_TRUE(world.runUntil([&] { return profile().totalPlayableTime == 901; }, 62));
    EXPECT_TRUE(profile().isRewardAds) << "901 ticks from a counter of 0";
    // The tick that makes the offer sets the flag and does not raise the counter, which stays at
    // 900.
    EXPECT_EQ(profile().rewardAdsCount, 900.0f);

    engine::Time::setTimeScale(0.0f);  // paused: the ticker stands still
    world.runFrames(600);
    EXPECT_EQ(profile().totalPlayableTime, 901);
    // The scale is set by a static call and not on this world, so it is put back for whatever runs
    // next.
    engine::Time::setTimeScale(1.0f);
}

TEST_F(PlayerHistoryTest, StatisticsCounters) {
    auto* trip = world.createObject("GameData")->addComponent<GameData>();
    Game::gameData = trip;
    int tripTop = 0;
    // Both top speeds are cut to whole numbers, so 80.9 gives 80. The trip's value belongs to the
    // caller: set to 0 it starts over, while the profile keeps its record.
    for (float s : {12.7f, 80.9f, 40.0f}) history.driverSpeed(s, &tripTop);
    EXPECT_EQ(profile().topSpeed, 80);
    EXPECT_EQ(tripTop, 80);
    tripTop = 0;
    history.driverSpeed(30.0f, &tripTop);
    EXPECT_EQ(profile().topSpeed, 80);
    EXPECT_EQ(tripTop, 30);

    history.MilesDriven(10.7f);
    // The argument is the running distance, and a call adds the whole part of what is new: 10.7
    // gives 10, then 20.2 - 10.7 = 9.5 gives 9.
    history.MilesDriven(20.2f);
    EXPECT_EQ(profile().milesDriven, 10 + 9);

    history.StationStopped();
    history.StationStopped();
    history.SimulationCompleted();
    EXPECT_EQ(trip->stationStopped, 2);
    EXPECT_EQ(profile().stationStopped, 2);
    EXPECT_EQ(profile().simulationCompleted, 1);

    EXPECT_FALSE(SaveTextFile::Exists("PlayerData")) << "counters reach the file with the next save";
    // The calls before this one changed memory only; this one also saves the profile.
    history.PermitCompleted();
    EXPECT_EQ(profile().permitCompleted, 1);
    auto saved = SaveTextFile::LoadData<PlayerData>("PlayerData");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->permitCompleted, 1);

    EXPECT_EQ(history.TotalPermit(), 0) << "no permit manager yet";
    engine::Object* manager = engine::instantiate(*engine::Resources::load("Assets/PermitManager"));
    MainController::permitController = manager->getComponent<PermitController>();
    world.runFrames(2);  // the permits register themselves
    EXPECT_EQ(history.TotalPermit(), static_cast<int>(MainController::permitController->permits.size()));
    EXPECT_GT(history.TotalPermit(), 0);
}

TEST_F(PlayerHistoryTest, TheMostUsedLocomotiveAndStation) {
    // no catalogue yet: nothing changes
    history.MostUsedTrain(1001);
    history.MostUsedStation({1, 2});
    EXPECT_EQ(profile().trainName, "Nil");
    EXPECT_EQ(profile().cityName, "Nil");
    EXPECT_TRUE(profile().train.empty());

    catalogue();
    struct Case {
        std::vector<int> trips;  // locomotive ids, one trip each
        const char* name;
    };
    // Counts carry over from row to row. After the 999 row the three catalogue entries stand at 0
    // and the last one wins. Then 1001 and 1002 stand at 1 and 2, next at 3 and 2, and finally at
    // 3 and 3.
    const std::vector<Case> trains = {
        {{999}, "Regional Set"},  // unknown: counts nothing; the last of the ties
        {{1002, 1002, 1001}, "Freight Diesel"},
        {{1001, 1001}, "Starter Electric"},  // 1001 now 3, 1002 2
        {{1002}, "Freight Diesel"},          // a tie at 3: the later one in list order
    };
    for (const auto& c : trains) {
        for (int id : c.trips) history.MostUsedTrain(id);
        EXPECT_EQ(profile().trainName, c.name);
    }
    ASSERT_EQ(profile().train.size(), 3u);
    EXPECT_EQ(profile().train[0].id, 1001);
    EXPECT_EQ(profile().train[1].count, 3);
    EXPECT_EQ(profile().train[0].count, 3);

    // Station 3 is in both trips and leads with 2. The further stop at 7 brings that one to 2 as
    // well.
    history.MostUsedStation({1, 2, 3});
    history.MostUsedStation({3, 6, 7});
    EXPECT_EQ(profile().cityName, "Hohenfeld");
    EXPECT_EQ(profile().city.size(), MainController::routeInfo->cities.size());
    history.MostUsedStation({7});
    EXPECT_EQ(profile().cityName, "Ostermeer") << "a tie goes to the later station in list order";
}
