/*
 * Keeps a path's items and their PathInfo records in step, and defines what its copies share. An
 * ordinary copy has its own lists but the same records, so a change to a record shows in every
 * copy; Clone shares the lists as well.
 */
#include "game/track/PathType.h"

#include <algorithm>

void PathDetails::AddTrain(const std::string& train) {
    trains.push_back(train);
    makeDisticnt();
}

void PathDetails::makeDisticnt() {
    std::vector<std::string> distinct;
    // Keeps the first occurrence of each name, so the order of holders is stable.
    for (const auto& t : trains)
        if (std::find(distinct.begin(), distinct.end(), t) == distinct.end()) distinct.push_back(t);
    trains = std::move(distinct);
}

void PathDetails::setMaxSubs(std::int32_t _val) {
    if (_val > max_subscriptions) max_subscriptions = _val;
}

PathType::PathType(const PathType& p)
    : path(p.path), directions(p.directions), isFullyFound(p.isFullyFound), track_changes(p.track_changes) {}

PathType& PathType::operator=(const PathType& p) {
    if (this == &p) return *this;
    path = p.path;
    directions = p.directions;
    // An assigned path loses its old stations and score, matching what the copy constructor leaves
    // out.
    stations.clear();
    isFullyFound = p.isFullyFound;
    path_details.reset();
    track_changes = p.track_changes;
    return *this;
}

void PathType::Add(TrackItem* _ti, Direction _d) {
    path.push_back(engine::Ref<TrackItem>(_ti));
    directions.push_back(std::make_shared<PathInfo>(_d));
}

PathType PathType::Clone(const PathType& p1) {
    PathType clone;
    clone.path = p1.path.share();
    clone.directions = p1.directions.share();
    clone.track_changes = p1.track_changes;
    return clone;
}

void PathType::removeAt(int i) {
    path.erase(static_cast<std::size_t>(i));
    directions.erase(static_cast<std::size_t>(i));
}

void PathType::removeTrains() {
    // The index advances only when nothing was removed, because the next item moves into the freed
    // place.
    for (std::size_t i = 0; i < path.size();) {
        const TrackItem* item = path[i].get();
        if (item && item->isTrainPoint()) {
            removeAt(static_cast<int>(i));
        } else {
            ++i;
        }
    }
}
