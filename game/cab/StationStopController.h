#pragma once
// What happens while the player's train stands at a platform: at the start platform when the drive
// begins, at every stop on the way and at the last one. The supervisor adds it to the locomotive
// point and starts StationChangeActivities: with true once the driving scene is initialised (the
// start platform), with false when the train stands within the stopping range of its target.
//
// The start platform's road runs in full: the stop is announced (StationStopEvent true), the doors
// and the opening pantograph raise are waited for, and once the supervisor has a path the stop ends
// (StationStopEvent false) and the levers show. At the other stops it announces the stop, counts it
// and switches the supervision off; the doors, the ratings and the onward path come with the
// station-stop handling of the evaluation.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/CityClass.h"

enum class TrainStoppage { NoStopped = 0, FirstStation = 1, MidStation = 2, LastStation = 3 };

class StationStopController : public engine::Component {
    ENGINE_COMPONENT(StationStopController)
  public:
    TrainStoppage state = TrainStoppage::NoStopped;
    engine::Event<bool> StationStopEvent;
    engine::Event<> playerSpeedDelegate;
    float stoppingDistance = 0.0f;
    float timeDifference = 0.0f;
    float currentTime = 0.0f;
    float isInvokeSpeed = 10.0f;

    static StopState _currentCityStops;
    static int stationStoppedCount;

    engine::Routine StationChangeActivities(bool StartingStation);
    // The speed notification, and the developer key R (the next stop but one's scenery).
    void update() override;

    static void reset();

    template <class V>
    void fields(V& v) {
        v("state", state);
        v("stoppingDistance", stoppingDistance);
        v("timeDifference", timeDifference);
        v("currentTime", currentTime);
        v("isInvokeSpeed", isInvokeSpeed);
    }

  private:
    engine::Routine Release();
};
