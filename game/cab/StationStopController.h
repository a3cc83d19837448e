#pragma once
// What happens while the player's train stands at a platform: at the start platform when the drive
// begins, at every stop on the way and at the last one. The supervisor adds it to the locomotive
// point and starts StationChangeActivities: with true once the driving scene is initialised (the
// start platform), with false when the train stands within the stopping range of its target.
//
// The start platform: the stop is announced (StationStopEvent true), the doors and the opening
// pantograph raise are waited for, and once the supervisor has a path the stop ends
// (StationStopEvent false) and the levers show.
//
// An intermediate stop is counted, announced and rated (StationReachedMessages: the "Reached" card
// and the accuracy at 0.5 s, the timeliness at 0.7 s, the profile saved at 0.9 s); the scenery of
// the way ahead is streamed, the platform that leads to the next stop is looked up, the train is
// turned when that platform faces the other way, and a new path is searched; one second after it
// is found the stop ends. A stop of kind `change` continues on another route: the stop ids and the
// timetable from the reached stop on replace the old ones and the driving scene is reloaded
// (PlayerTrainManager::SceneReload). The last stop is rated and ends the trip with 22 (GameEnd).
//
// A stop is rated against its own timetable entry: the entry of the reached station's id, searched
// forward from the previous stop's entry (`timetableEntry`), since the timetable also lists the
// stations passed without stopping and a round trip lists a station twice.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/CityClass.h"
#include "game/track/TrackItem.h"

class PlayerTrainManager;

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

    int reachedStationId = 0;  // the station of the stop in progress (the train's target when it stopped)
    engine::Ref<TrackItem> nextPlatform;  // the platform found for the next leg

    static StopState _currentCityStops;
    static int stationStoppedCount;
    // The timetable entry (GameData::timerData) of the latest stop; 0, the start, at a start
    // platform (after a change of route the timetable begins at the stop it was changed at).
    static int timetableEntry;

    engine::Routine StationChangeActivities(bool StartingStation);
    engine::Routine StationReachedMessages();
    engine::Routine GameEnd();
    // The timetable entry of a station after the previous stop's, or -1 (logged) when there is none.
    static int timetableEntryOf(int stationId);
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
        v("reachedStationId", reachedStationId);
        v("nextPlatform", nextPlatform);
    }

  private:
    // The stages of StationChangeActivities: the stop's kind and the shared set-up, then either the
    // stop reached on the way or the start platform (doors, pantographs, release).
    void enterStop(bool StartingStation, PlayerTrainManager* supervisor);
    engine::Routine StopReached(PlayerTrainManager* supervisor);
    engine::Routine StartPlatform();
    void prepareStart(StopState carried);
    engine::Routine RaiseStartPantographs(StopState carried);
    engine::Routine Release();
    engine::Routine IntermediateStop(PlayerTrainManager& supervisor);
    engine::Routine ChangeOfRoute(PlayerTrainManager& supervisor);
    void findStopKind(int stationId);
    void requestNextPath(PlayerTrainManager& supervisor);
    void finish();

    engine::Ref<CityClass> reached_;
    engine::Ref<CityClass> next_;
};
