#pragma once
// The track registry of one drive: the main tracks with their sorted items, the trains and the
// platforms, and the station and platform queries.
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
