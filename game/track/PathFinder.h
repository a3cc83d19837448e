#pragma once
// The load-time searches over the track network: the platforms reachable from a stop point, paths
// to a station or an item, and distances between items.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/track/PathType.h"
#include "game/track/PlatformController.h"
#include "game/track/TrackItem.h"

// Every search remembers the switch crossings it has made (a switch end and a direction): the
// reachability search once per search, the path searches once per path. A network on which a branch
// could come back to a stretch it has already searched (a loop without a stop point facing its
// direction) therefore ends the search instead of running for ever; on other networks the results
// are those of an unbounded search.
class PathFinder : public engine::Component {
    ENGINE_COMPONENT(PathFinder)
  public:
    // The paths found by the last path search.
    std::vector<PathType> paths;

    // The next stop points facing `d` reachable from `item` in direction `d`, over every usable
    // switch; distinct, in the order found.
    std::vector<PlatformController*> getAllPossibleStations(TrackItem* item, Direction d);
    void FindPathInLoopStations(int destination, PathType* path, TrackItem* current, Direction d);
    // Continues a search across a switch from one of its ends. Kind 2: reachability search;
    // kind 1: path search to `destinationId`; kind 0: path search to `destination`.
    void handleTrackChangeItem(TrackItem* destination, PathType* path, TrackItem* end, Direction d, int kind,
                               int destinationId);
    // Path searches scanning the track lists: to a station id, or to an item.
    void FindPathInLoop(int station, PathType path, TrackItem* current, Direction d);
    void FindPathInLoop(TrackItem* destination, PathType path, TrackItem* current, Direction d);
    // Path searches following the neighbour links: to an item, or to a station id.
    void FindPath(TrackItem* destination, PathType path, TrackItem* current, Direction d);
    void FindPath(int station, PathType path, TrackItem* current, Direction d);
    bool FindIfPathExists(TrackItem* stopPoint, Direction d, int station);
    bool FindIfPathExists(TrackItem* stopPoint, Direction d, TrackItem* destination);
    float FindDistanceBetween(TrackItem* a, TrackItem* b, int unused = 0);
    float getDistance(TrackItem* start);

    template <class V>
    void fields(V&) {}

  private:
    using Crossing = std::pair<const TrackItem*, Direction>;
    using Crossings = std::vector<Crossing>;
    struct Target {
        int kind = 1;  // 1 station id, 0 item
        int station = 0;
        TrackItem* item = nullptr;

        static Target toStation(int station) { return {1, station, nullptr}; }
        static Target toItem(TrackItem* item) { return {0, 0, item}; }
    };

    void crossSwitch(TrackItem* destination, PathType* path, TrackItem* end, Direction d, int kind,
                     int destinationId, const Crossings& crossed);
    void scanForPath(const Target& target, PathType path, TrackItem* current, Direction d, Crossings crossed);
    void walkForPath(const Target& target, PathType path, TrackItem* current, Direction d, Crossings crossed);
    bool reached(const Target& target, TrackItem* item, Direction d) const;

    std::vector<engine::Ref<PlatformController>> stations_possible;
    Crossings stationSearchCrossings_;
};
