#pragma once
// The free-drive choices, so that the set-up pages come back with the cards last chosen. The
// app-wide record is MainController::driverData, saved as "DriverData".
#include "engine/data/Result.h"
#include "game/core/SerializationCorvantis.h"

struct EngineSelection {
    int driveEngineId = 0;  // position of the chosen locomotive card

    template <class V>
    void fields(V& v) {
        v("driveEngineId", driveEngineId);
    }
};

struct CoachSelection {
    int driveCoachId = 0;  // position of the chosen coach card

    template <class V>
    void fields(V& v) {
        v("driveCoachId", driveCoachId);
    }
};

struct ConditionSelection {
    int driveWeather = 0;    // position of the chosen weather card
    float driveTime = 8.0f;  // position of the chosen start-time card

    template <class V>
    void fields(V& v) {
        v("driveWeather", driveWeather);
        v("driveTime", driveTime);
    }
};

struct RouteSelection {
    int driveFromRoute = 0;
    int driveToRoute = 0;
    int countryFromRoute = 0;  // Countries value filtering the start list
    int countryToRoute = 0;    // Countries value filtering the destination list

    template <class V>
    void fields(V& v) {
        v("driveFromRoute", driveFromRoute);
        v("driveToRoute", driveToRoute);
        v("countryFromRoute", countryFromRoute);
        v("countryToRoute", countryToRoute);
    }
};

struct DriveSelection {
    int driveSelection = 1;  // the free-drive page shown last (DriveSubScreenNames value)

    template <class V>
    void fields(V& v) {
        v("driveSelection", driveSelection);
    }
};

class DriverData : public SerializationCorvantis {
  public:
    // The constructor makes the five parts with their defaults.
    EngineSelection engineSelection;
    CoachSelection coachSelection;
    ConditionSelection conditionSelection;
    RouteSelection routeSelection;
    DriveSelection driveSelection;

    // Saves MainController::driverData as "DriverData".
    engine::Status SerializedDriverData();
    // When "DriverData" holds a record it becomes MainController::driverData. True when loaded.
    bool DeSerializedDriverData();

    template <class V>
    void fields(V& v) {
        v("engineSelection", engineSelection);
        v("coachSelection", coachSelection);
        v("conditionSelection", conditionSelection);
        v("routeSelection", routeSelection);
        v("driveSelection", driveSelection);
    }
};
