#pragma once
// What the run evaluation reads of the player's train and its station stops: the train's speed
// (PlayerTrainManager::speed) and, of the station-stop controller, the kind of the stop in hand
// (StationStopController::state as its number: 0 none, 1 first station, 2 intermediate, 3 last),
// the signed stopping distance, the scheduled arrival the stop is rated against (timeDifference),
// the stops made after the start (stationStoppedCount), the station id of the stop in progress and
// whether the stop's door work is done (DoorScript::DoorTaskHandled).
// The registry of controllers points these at the player's train when it initialises; tests point
// them at their own. Unset, they read as 0 (a standing train, no stop, no station) and the door work as done.
// The driving cameras read as well whether the train stands (PlayerTrainManager::state), its top speed
// (PlayerTrainManager::maxspeed) and whether the held touch lies in the screen's border band
// (PlayerTrainManager::isOutPos).
#include <functional>

struct PlayerStopHook {
    static constexpr int kFirstStation = 1;

    static inline std::function<float()> playerSpeed;
    static inline std::function<int()> stopState;
    static inline std::function<float()> stoppingDistance;
    static inline std::function<float()> timeDifference;
    static inline std::function<int()> stationStoppedCount;
    static inline std::function<int()> stoppedStationId;
    // Forgets the stop kind of the stop in hand (the debriefing, after the trip).
    static inline std::function<void()> clearStopKind;
    static inline std::function<bool()> playerStands;
    static inline std::function<float()> playerTopSpeed;
    static inline std::function<bool()> touchInBorder;
    static inline std::function<bool()> doorTaskHandledNow;

    static float speed() { return playerSpeed ? playerSpeed() : 0.0f; }
    static bool atFirstStation() { return stopState && stopState() == kFirstStation; }
    static float distance() { return stoppingDistance ? stoppingDistance() : 0.0f; }
    static float scheduledArrival() { return timeDifference ? timeDifference() : 0.0f; }
    static int stopsMade() { return stationStoppedCount ? stationStoppedCount() : 0; }
    static int stoppedStation() { return stoppedStationId ? stoppedStationId() : 0; }
    static bool stands() { return !playerStands || playerStands(); }
    static float topSpeed() { return playerTopSpeed ? playerTopSpeed() : 200.0f; }
    static bool inBorder() { return touchInBorder && touchInBorder(); }
    static bool doorTaskHandled() { return !doorTaskHandledNow || doorTaskHandledNow(); }

    static void reset() {
        clearStopKind = nullptr;
        playerSpeed = nullptr;
        stopState = nullptr;
        stoppingDistance = nullptr;
        timeDifference = nullptr;
        stationStoppedCount = nullptr;
        stoppedStationId = nullptr;
        playerStands = nullptr;
        playerTopSpeed = nullptr;
        touchInBorder = nullptr;
        doorTaskHandledNow = nullptr;
    }
};
