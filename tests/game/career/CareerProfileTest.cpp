// The driver profile page's texts: each statistic row from a profile, and the designation band of
// a driver level.
#include <gtest/gtest.h>

#include <string>

#include "game/career/CareerProfileScreenController.h"
#include "game/core/PlayerData.h"

namespace {

using Row = LeaderBoardEnum;

TEST(CareerProfileRows, EachRowWritesItsStatistic) {
    PlayerData p;
    p.simulationCompleted = 12;
    p.flawsLessTrips = 3;
    p.permitCompleted = 4;
    p.milesDriven = 1999;                    // whole kilometres only
    p.totalPlayableTime = 25 * 3600 + 3599;  // whole days are not counted
    p.currentStreakDays = 2;
    p.longestStreakDays = 9;
    p.stationStopped = 41;
    p.topSpeed = 100;
    p.cityName = "Kirchwald";
    p.trainName = "BR 120";
    struct Case {
        Row row;
        bool mph;
        const char* text;
    };
    // The stored top speed of 100 is doubled for km/h and multiplied by 1.2428 for mph. The time
    // of 25 hours and 3599 seconds loses a full day and then the unfinished hour, which leaves 1.
    // The 30 in the permit text is the total passed to rowText.
    const Case cases[] = {
        {Row::SimulationCompleted, false, "12"},
        {Row::FlawlessTrips, false, "3"},
        {Row::PermitsCollected, false, "4/30"},
        {Row::MilesDriven, false, "1kms"},
        {Row::FavoriteCity, false, "Kirchwald"},
        {Row::FavoriteTrain, false, "BR 120"},
        {Row::TimeSpent, false, "1hours"},
        {Row::CurrentSteak, false, "2 days"},
        {Row::LongestStreak, false, "9 days"},
        {Row::StationStopped, false, "41"},
        // The speed as the heads-up display showed it, not the stored value.
        {Row::TopSpeed, false, "200kmph"},
        {Row::TopSpeed, true, "124.28mph"},
        {Row::FavoritePermit, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CareerProfileScreenController::rowText(c.row, p, c.mph, 30), c.text)
            << static_cast<int>(c.row) << (c.mph ? " mph" : "");
}

TEST(CareerProfileRows, EdgeValues) {
    struct Case {
        Row row;
        int value;
        bool mph;
        const char* text;
    };
    // Each pair sits on both sides of a step: 999 metres is still 0 km, and a full 24 hours wraps
    // to 0. A speed of 50 gives 62.14 mph, while 0 is written without decimals.
    const Case cases[] = {
        {Row::MilesDriven, 999, false, "0kms"},
        {Row::MilesDriven, 1000, false, "1kms"},
        {Row::TimeSpent, 23 * 3600 + 3599, false, "23hours"},
        {Row::TimeSpent, 24 * 3600, false, "0hours"},
        {Row::TopSpeed, 0, true, "0mph"},
        {Row::TopSpeed, 50, true, "62.14mph"},
    };
    for (const Case& c : cases) {
        // The conditional below yields a reference to one of three fields, so the value lands in
        // the field its row reads and the others keep their defaults.
        PlayerData p;
        (c.row == Row::MilesDriven ? p.milesDriven
         : c.row == Row::TimeSpent ? p.totalPlayableTime
                                   : p.topSpeed) = c.value;
        EXPECT_EQ(CareerProfileScreenController::rowText(c.row, p, c.mph, 0), c.text) << c.value;
    }
}

TEST(CareerProfileDesignation, BandsOfTheDriverLevel) {
    // The bands begin at levels 5, 15, 25, 45, 65 and 90. Each start is tested together with the
    // level just before it, and 250 shows that the last band has no upper end.
    const std::pair<int, int> cases[] = {{0, 0},  {4, 0},  {5, 1},  {14, 1}, {15, 2}, {24, 2}, {25, 3},
                                         {44, 3}, {45, 4}, {64, 4}, {65, 5}, {89, 5}, {90, 6}, {250, 6}};
    for (auto [level, band] : cases)
        EXPECT_EQ(CareerProfileScreenController::designationIndex(level), band) << level;
}

}  // namespace
