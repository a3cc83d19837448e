/*
 * Searches the track network by branching recursion, copying the path so far at every switch that
 * can be taken. The station search and the FindPathInLoop pair scan a track's item list and cross
 * switches through crossSwitch, while the FindPath pair follows the neighbour links in
 * walkForPath. Those path searches append to `paths` without emptying it; FindIfPathExists and
 * FindDistanceBetween clear it first and leave their results there. getDistance then measures the
 * first path, so the order in which branches are tried matters.
 */
#include "game/track/PathFinder.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/track/ConnectingTrack.h"
#include "game/track/TrackType.h"

ENGINE_REGISTER_COMPONENT(PathFinder)

namespace {
bool contains(const std::vector<std::pair<const TrackItem*, Direction>>& list,
              const std::pair<const TrackItem*, Direction>& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Calls `visit` for each item after `current` on its track in direction `d`, until it returns false.
template <class F>
void scanAfter(TrackItem* current, Direction d, F&& visit) {
    TrackType* track = TrackType::of(current->connected_track.get());
    if (!track) return;
    // An item that is not in its track's list ends the scan without a visit, so items must have
    // been sorted into their track before a search runs.
    const int index = track->indexOf(current);
    if (index < 0) return;
    const int n = static_cast<int>(track->track_items.size());
    const int step = d == Direction::forward ? 1 : -1;
    for (int i = index + step; i >= 0 && i < n; i += step) {
        // Empty references in the list are skipped and do not end the scan.
        TrackItem* item = track->track_items[static_cast<std::size_t>(i)].get();
        if (item && !visit(item)) return;
    }
}
}  // namespace

// Resets both the result list and the crossing record, which FindPathInLoopStations itself only
// adds to. The station id 0 and the null path are merely passed along, since a kind 2 search uses
// neither.
std::vector<PlatformController*> PathFinder::getAllPossibleStations(TrackItem* item, Direction d) {
    stations_possible.clear();
    stationSearchCrossings_.clear();
    FindPathInLoopStations(0, nullptr, item, d);
    std::vector<PlatformController*> out;
    // Two branches can end at the same stop point, so repeats are dropped while the order of
    // discovery is kept.
    for (const auto& r : stations_possible)
        if (PlatformController* p = r.get(); p && std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    return out;
}

void PathFinder::FindPathInLoopStations(int destination, PathType* path, TrackItem* current, Direction d) {
    if (!current) {
        engine::log::debug("current_node is null");
        return;
    }
    scanAfter(current, d, [&](TrackItem* item) {
        // Only a stop point facing `d` ends this branch; one facing the other way is passed over.
        if (item->trackItemType == TrackItemType::station) {
            auto* platform = item->getComponent<PlatformController>();
            if (platform && platform->direction == d) {
                stations_possible.emplace_back(platform);
                return false;
            }
        } else if (item->trackItemType == TrackItemType::trackchange) {
            // The switch is an extra branch: after it has been searched, the scan still goes on
            // along the current track.
            handleTrackChangeItem(nullptr, path, item, d, 2, destination);
        }
        return true;
    });
}

void PathFinder::handleTrackChangeItem(TrackItem* destination, PathType* path, TrackItem* end, Direction d,
                                       int kind, int destinationId) {
    crossSwitch(destination, path, end, d, kind, destinationId, {});
}

void PathFinder::crossSwitch(TrackItem* destination, PathType* path, TrackItem* end, Direction d, int kind,
                             int destinationId, const Crossings& crossed) {
    if (!end) return;
    ConnectingTrack* sw = end->connectingTrack();
    if (!sw) {
        engine::log::error("switch end " + end->name() + " has no switch");
        return;
    }
    const int e = ConnectingTrack::endIndex(end);
    // An end can be entered in one direction only. A train passing it the other way stays on its
    // track, so this is a normal outcome and not logged.
    if (d != sw->directionCompatible[static_cast<std::size_t>(e)]) return;
    TrackItem* other = sw->connectedTrackItems[static_cast<std::size_t>(1 - e)].get();
    if (!other) {
        engine::log::error("switch " + sw->name() + " is not initialised; the search cannot cross it");
        return;
    }
    // When both ends are entered forward, a train coming in forward at one end runs backward along
    // the other track, so the direction flips. With one forward and one backward entry it stays
    // the same.
    const Direction onward = sw->isSwappedDirection ? opposite(d) : d;
    const Crossing key{end, d};
    if (kind == 2) {
        // One record serves all branches here: what lies beyond a crossing does not depend on how
        // it was reached, so a second visit could add nothing.
        if (contains(stationSearchCrossings_, key)) return;
        stationSearchCrossings_.push_back(key);
        FindPathInLoopStations(destinationId, path, other, onward);
        return;
    }
    // Path searches check only the crossings of this path, because two different paths may rightly
    // use the same switch.
    if (contains(crossed, key)) return;
    Crossings next = crossed;
    next.push_back(key);
    Target target;
    target.kind = kind == 0 ? 0 : 1;
    target.station = destinationId;
    target.item = destination;
    // The branch gets its own copy of the path, so its items do not appear in the caller's path,
    // which continues straight on.
    scanForPath(target, path ? PathType(*path) : PathType(), other, onward, std::move(next));
}

bool PathFinder::reached(const Target& target, TrackItem* item, Direction d) const {
    // An item target matches in whichever direction it is met; a station target also needs the
    // platform to face the travel direction.
    if (target.kind == 0) return item == target.item;
    if (item->trackItemType != TrackItemType::station) return false;
    auto* platform = item->getComponent<PlatformController>();
    return platform && platform->station_id == target.station && platform->direction == d;
}

void PathFinder::scanForPath(const Target& target, PathType path, TrackItem* current, Direction d,
                             Crossings crossed) {
    if (!current) return;
    TrackType* track = TrackType::of(current->connected_track.get());
    if (!track || track->indexOf(current) < 0) return;
    // The starting item is recorded but never tested as a target, so a search from a stop point of
    // the wanted station looks for a further one.
    path.Add(current, d);
    scanAfter(current, d, [&](TrackItem* item) {
        path.Add(item, d);
        if (reached(target, item, d)) {
            // Stores a copy and ends this scan. Paths from switches passed earlier are already in
            // `paths`, ahead of this one.
            paths.emplace_back(path);
            return false;
        }
        if (item->trackItemType == TrackItemType::trackchange)
            crossSwitch(target.item, &path, item, d, target.kind, target.station, crossed);
        return true;
    });
}

void PathFinder::FindPathInLoop(int station, PathType path, TrackItem* current, Direction d) {
    scanForPath(Target::toStation(station), std::move(path), current, d, {});
}

void PathFinder::FindPathInLoop(TrackItem* destination, PathType path, TrackItem* current, Direction d) {
    scanForPath(Target::toItem(destination), std::move(path), current, d, {});
}

void PathFinder::walkForPath(const Target& target, PathType path, TrackItem* current, Direction d,
                             Crossings crossed) {
    while (current) {
        path.Add(current, d);
        // Unlike scanForPath, the walk tests its starting item too, so a search from an item to
        // itself succeeds at once with a path of one item.
        if (reached(target, current, d)) {
            paths.emplace_back(path);
            return;
        }
        TrackItem* ahead = current->adjacent_track_items[static_cast<std::size_t>(slotOf(d))].get();
        if (current->trackItemType == TrackItemType::trackchange) {
            // The straight branch is searched before the diverging one, so its paths come first in
            // `paths`; scanForPath tries them the other way round.
            walkForPath(target, PathType(path), ahead, d, crossed);
            ConnectingTrack* sw = current->connectingTrack();
            if (!sw) return;
            const int e = ConnectingTrack::endIndex(current);
            TrackItem* other = sw->connectedTrackItems[static_cast<std::size_t>(1 - e)].get();
            const Crossing key{current, d};
            if (d != sw->directionCompatible[static_cast<std::size_t>(e)] || !other || contains(crossed, key))
                return;
            crossed.push_back(key);
            // The walk resumes on the far end, itself a switch end. With opposite directions for
            // entering and leaving there, as RouteBuilder sets them, the direction check stops it
            // from crossing straight back.
            walkForPath(target, PathType(path), other, sw->isSwappedDirection ? opposite(d) : d, crossed);
            return;
        }
        current = ahead;
    }
}

void PathFinder::FindPath(TrackItem* destination, PathType path, TrackItem* current, Direction d) {
    walkForPath(Target::toItem(destination), std::move(path), current, d, {});
}

void PathFinder::FindPath(int station, PathType path, TrackItem* current, Direction d) {
    walkForPath(Target::toStation(station), std::move(path), current, d, {});
}

bool PathFinder::FindIfPathExists(TrackItem* stopPoint, Direction d, int station) {
    paths.clear();
    FindPathInLoop(station, PathType(), stopPoint, d);
    return !paths.empty();
}

bool PathFinder::FindIfPathExists(TrackItem* stopPoint, Direction d, TrackItem* destination) {
    paths.clear();
    FindPath(destination, PathType(), stopPoint, d);
    return !paths.empty();
}

// Backward is tried only when forward finds nothing. A result of 0 means either that no path
// exists or that both arguments are the same item.
float PathFinder::FindDistanceBetween(TrackItem* a, TrackItem* b, int) {
    paths.clear();
    FindPath(b, PathType(), a, Direction::forward);
    if (paths.empty()) FindPath(b, PathType(), a, Direction::backward);
    if (paths.empty()) return 0.0f;
    return getDistance(a);
}

float PathFinder::getDistance(TrackItem* start) {
    if (paths.empty() || !start) return 0.0f;
    const engine::Spline* track = start->connected_track.get();
    float previous = start->track_position;
    float sum = 0.0f;
    const PathType& first = paths.front();
    for (int i = 0; i < first.count(); ++i) {
        TrackItem* item = first.itemAt(i);
        if (!item) continue;
        if (item->connected_track.get() == track) {
            // The absolute difference serves both directions: from 100, items at 150 and 180 add
            // 50 and 30, as they would in reverse.
            sum += std::fabs(previous - item->track_position);
        } else {
            engine::Object* parent = item->object().parent();
            // Positions on two tracks cannot be subtracted, so a change of track adds the length
            // of the spline on the switch end's parent. Crossing from 180 over a 60 long connector
            // to 40, then running to 90, adds 60 and 50.
            const engine::Spline* connector = parent ? parent->getComponent<engine::Spline>() : nullptr;
            if (connector)
                sum += connector->length();
            else
                engine::log::error("item " + item->name() + " on another track is no switch end");
            track = item->connected_track.get();
        }
        previous = item->track_position;
    }
    return sum;
}
