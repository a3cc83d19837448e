#pragma once
// The player profile: currencies, driver level and experience, statistics, use tallies, recent run
// earnings and the play-time counter. The app-wide profile is MainController::playerdata, saved as
// the record "PlayerData".
#include <string>
#include <vector>

#include "engine/data/Result.h"
#include "game/core/SerializationCorvantis.h"
#include "game/core/TimeCalculation.h"

// Use tally of one locomotive.
struct Train {
    int id = 0;     // catalogue id of the locomotive entry
    int count = 0;  // trips started with it

    template <class V>
    void fields(V& v) {
        v("id", id);
        v("count", count);
    }
};

// Use tally of one station-graph node.
struct City {
    int id = 0;     // the node's stationid; -1 for a junction
    int count = 0;  // trips that had it among their stops

    template <class V>
    void fields(V& v) {
        v("id", id);
        v("count", count);
    }
};

class PlayerData : public SerializationCorvantis {
  public:
    std::vector<Train> train;
    std::vector<City> city;
    std::vector<float> creditsData;  // recent run earnings, oldest first, at most 6
    std::string trainName = "Nil";
    std::string cityName = "Nil";
    int availableCredits = 100;
    int availableGems = 3;
    int driverLevel = 1;
    int designationValue = 0;
    int simulationCompleted = 0;
    int stationStopped = 0;
    int topSpeed = 0;
    int totalPlayableTime = 0;  // seconds
    TimeCalculation currentStreak;
    TimeCalculation longestStreak;
    int currentStreakDays = 0;
    int longestStreakDays = 0;
    int permitCompleted = 0;
    int flawsLessTrips = 0;
    int milesDriven = 0;
    std::string playerName = "Loco Pilot";
    int playerXp = 0;
    int playerRankforLeaderBoard = 0;
    int playerRankforAchievement = 0;
    TimeCalculation menuTimer;
    float rewardAdsCount = 0.0f;
    bool isRewardAds = false;

    // Far above any level play reaches: a profile beyond it is damaged.
    static constexpr int kMaxDriverLevel = 999;
    // Whether the level (1 to kMaxDriverLevel), the experience (0 up to the level's range, 150 XP
    // a level at the experience base of 200 the debriefing and the profile page use) and the
    // balances (not below 0) are in their ranges.
    bool inRange() const;

    // Saves the app-wide profile (whichever profile this is called on) as "PlayerData". Does
    // nothing, with a log line, while there is no app-wide profile.
    engine::Status SerializedPlayerData();
    // Loads "PlayerData" into MainController::playerdata when the file holds a profile; a missing
    // file changes nothing, and an unreadable one is moved aside (see SaveTextFile::LoadData).
    // True when a profile was loaded.
    bool DeSerializedPlayerData();

    template <class V>
    void fields(V& v) {
        v("train", train);
        v("city", city);
        v("creditsData", creditsData);
        v("trainName", trainName);
        v("cityName", cityName);
        v("availableCredits", availableCredits);
        v("availableGems", availableGems);
        v("driverLevel", driverLevel);
        v("designationValue", designationValue);
        v("simulationCompleted", simulationCompleted);
        v("stationStopped", stationStopped);
        v("topSpeed", topSpeed);
        v("totalPlayableTime", totalPlayableTime);
        v("currentStreak", currentStreak);
        v("longestStreak", longestStreak);
        v("currentStreakDays", currentStreakDays);
        v("longestStreakDays", longestStreakDays);
        v("permitCompleted", permitCompleted);
        v("flawsLessTrips", flawsLessTrips);
        v("milesDriven", milesDriven);
        v("playerName", playerName);
        v("playerXp", playerXp);
        v("playerRankforLeaderBoard", playerRankforLeaderBoard);
        v("playerRankforAchievement", playerRankforAchievement);
        v("menuTimer", menuTimer);
        v("rewardAdsCount", rewardAdsCount);
        v("isRewardAds", isRewardAds);
    }
};
