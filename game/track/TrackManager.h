#pragma once
// The track registry of one drive: the main tracks with their sorted items, the trains and the
// platforms, and the station and platform queries.
//
// Its duties over the trains (the re-planning pass, releases, the deadlock check, proximity and
// skipping) step trains, so they are declared here and defined with the trains, in
// game/trains/TrackManagerTraffic.cpp.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/spline/Spline.h"
#include "game/track/PlatformController.h"
#include "game/track/TrackItem.h"
#include "game/track/TrackType.h"

class TrainController;
class TrainPoint;

// How many platforms a station has and how many are wholly free.
struct StationStatusData {
    int total_platforms = 0;
    int available_platforms = 0;

    void half() { total_platforms /= 2; }
    std::string ToString() const;

    template <class V>
    void fields(V& v) {
        v("total_platforms", total_platforms);
        v("available_platforms", available_platforms);
    }
};

class TrackManager : public engine::Component {
    ENGINE_COMPONENT(TrackManager)
  public:
    std::vector<engine::Ref<TrackType>> tracks;  // in the child order of "main Splines"
    std::vector<engine::Ref<TrainController>> train_list;
    std::vector<engine::Ref<PlatformController>> platforms;  // in registration order
    engine::RoutineHandle refresh;
    bool isRefreshing = false;

    // --- registration
    void AddTrackItem(TrackItem* item);
    void removeTrackItem(TrackItem* item, TrackItem* crossedItem = nullptr);
    // A template so that the registry needs no train headers; called with the train's TrainController.
    template <class Train>
    void AddTrain(Train* train) {
        train_list.emplace_back(train);
    }
    void AddPlatform(PlatformController* platform);

    // --- item queries
    // The nearest fixed item strictly ahead of `position` in direction `d` on the track of `spline`.
    TrackItem* getNextItem(const engine::Spline* spline, float position, Direction d) const;

    // --- station and platform queries
    TrackItem* getStation(int stationId, int destinationId, PlatformType platformType) const;
    TrackItem* getStation(int stationId, int destinationId, int platformId) const;
    std::vector<int> getAllPossibleTargets(int stationId, int platformId) const;
    std::vector<int> getPlatformIDs(int stationId) const;
    StationStatusData getStationData(int stationId) const;

    // --- load-time state of the platforms
    bool checkIfAllPlatformsInitialized() const;
    void calculateTargetsForAllPlatforms();

    // --- moving coaches: lays a chain of coach points 5.0 apart behind `position` on `spline`.
    void SetCompartmentPosition(TrainPoint* coach, float position, engine::Spline* spline, Direction d);

    // --- network-wide duties of block signalling. They step the trains, so they are built with the
    // trains (game/trains/TrackManagerTraffic.cpp); the registry's start reaches the proximity
    // routine through TrafficHook.
    // Starts the proximity routine.
    void start() override;
    // Starts a re-planning pass with `except` (a train's item) left out of the searches, unless a
    // pass is running: a request made during a pass is dropped.
    void refreshAllTrains(TrackItem* except);
    // The pass itself: the signal aspects of every train brought up to date one train a frame,
    // then the searches of the trains without a path, 0.3 s apart.
    engine::Routine refreshTrains(TrackItem* except);
    // Starts the planning run of every train on the tracks that has no reserved path.
    void FindPathForTrains();
    // Releases every reservation the train holds, sets its next signal Red, forgets its path and
    // starts a re-planning pass.
    void unsubscribeAll(TrainController* train);
    // Releases every reservation the train holds and sets its next signal Red; the path state stays.
    void unsubscribeAllButLast(TrainController* train);
    // Removes the reservations of `own` (a train's item) from every item on the tracks but the
    // locomotive points' items, and with `skipCoaches` the coach points' items too.
    void releaseReservations(TrackItem* own, bool skipCoaches);
    // The computer-driven trains standing at, reserving or bound for a station. The flag has no effect.
    std::vector<TrainController*> getAllTrainsInStation(int stationId, bool flag = false) const;
    // Whether a computer-driven train may be sent to a station without risking a deadlock there.
    bool checkDeadLock(TrainController* train, int stationId) const;
    // The proximity routine: every 2 s, far computer-driven trains lose sound and full detail.
    engine::Routine checkProximity();
    void checkProximityImmediate();
    // Moves a waiting computer-driven train to just past the second-to-last item of its path.
    void SkipTrackItemForSingleTrain(TrainController* train);
    engine::Routine SkipTrackITemRoutine(TrainController* train);

    static constexpr float kProximityDistance = 350.0f;
    static constexpr float kProximityInterval = 2.0f;
    static constexpr float kSearchSpacing = 0.3f;

    // --- helpers
    // The registered track record of a spline; null when the spline is no registered main track.
    TrackType* trackOf(const engine::Spline* spline) const;
    // Every station item of a station, in registry order (tracks in order, items in position order).
    std::vector<TrackItem*> stationItems(int stationId) const;
    // A platform item with a locomotive or coach item as a neighbour: a train stands on it.
    static bool isOccupied(const TrackItem* item);

    template <class V>
    void fields(V& v) {
        v("tracks", tracks);
        v("platforms", platforms);
        v("isRefreshing", isRefreshing);
    }
};
