#pragma once
// The statistics of the player profile: top speed, trips, stops, distance, owned permits, the daily
// streak, the most used locomotive and station, and the play-time ticker that also times the
// rewarded-video unlock. Made once by MainController::SecondStart and reached as
// MainController::playerHistory; it lives on no object (the ticker runs on PlayerDetails).
//
// Every rule acts on the app-wide profile (MainController::playerdata) and does nothing while there
// is none. Only PermitCompleted saves the profile; the others change it in memory.
#include <vector>

#include "engine/core/Routine.h"

class PlayerData;

class PlayerHistory {
  public:
    static constexpr float kRewardAdSeconds = 900.0f;  // counted play time that offers a rewarded unlock

    float previousValue = 0.0f;  // the covered distance last reported to MilesDriven

    // Every frame while the player's train moves, with its internal speed. `tripTopSpeed` is the
    // trip's own top speed, raised the same way when given.
    void driverSpeed(float speed, int* tripTopSpeed = nullptr);
    void SimulationCompleted();
    // One more station stop in the scenario record and in the profile.
    void StationStopped();
    // Brings the daily streak up to date (see the profile's currentStreak time stamp).
    void CurrentStreak();
    void LongestStreak();
    // The play-time ticker: one second of play per second of game time, for ever.
    engine::Routine StartUp();
    // The covered distance on the current leg; the profile's milesDriven grows by the difference.
    void MilesDriven(float covered);
    void PermitCompleted();
    // The permits of all six categories together; 0 without a permit manager.
    int TotalPermit() const;
    // Counts a trip start with this locomotive and names the most used one; an unknown id counts
    // nothing, and nothing changes without a locomotive catalogue.
    void MostUsedTrain(int engineId);
    // Counts a trip over these stations and names the most used one; nothing changes without a
    // route catalogue.
    void MostUsedStation(const std::vector<int>& stationIds);

  private:
    static PlayerData* profile();
};
