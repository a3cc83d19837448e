#pragma once
// The fixed track items a point has passed within one frame's travel, in the order of travel.
#include <vector>

#include "game/track/TrackItem.h"

namespace trains {

// Whether a point at `position` travelling `d` has passed `item` (strictly).
inline bool isPassed(float position, const TrackItem& item, Direction d) {
    return d == Direction::forward ? position > item.track_position : position < item.track_position;
}

// Of two items, the one met first when travelling `d`.
inline TrackItem* nearer(TrackItem* a, TrackItem* b, Direction d) {
    if (!a) return b;
    if (!b) return a;
    if (d == Direction::forward) return b->track_position < a->track_position ? b : a;
    return b->track_position > a->track_position ? b : a;
}

// Starting at `first`, a passed fixed item on its track, the items passed at `position` in travel
// order: earlier items of the same position first, then the following fixed items along the track's
// links while they are passed. Train points in the list are stepped over. With `initializedOnly`,
// items that have not registered are skipped.
std::vector<TrackItem*> passedItemsFrom(TrackItem* first, float position, Direction d, bool initializedOnly);

}  // namespace trains
