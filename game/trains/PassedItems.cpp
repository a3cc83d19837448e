/*
 * Lists the track items a moving point has gone by, following the links between items: first back
 * over those at the same position, then ahead until one is not yet passed.
 */
#include "game/trains/PassedItems.h"

namespace trains {

// With two eligible items at 50 and others at 52 and 55, a forward point at 53 gives both at 50,
// then 52.
std::vector<TrackItem*> passedItemsFrom(TrackItem* first, float position, Direction d, bool initializedOnly) {
    std::vector<TrackItem*> out;
    if (!first) return out;
    const engine::Spline* track = first->connected_track.get();
    auto eligible = [&](const TrackItem* item) {
        return item->isFixed() && (!initializedOnly || item->isInitialized) &&
               item->connected_track.get() == track;
    };
    const int ahead = slotOf(d);
    const int behind = slotOf(opposite(d));

    // Items of the same position met before `first` in travel order.
    TrackItem* start = first;
    for (TrackItem* p = first->adjacent_track_items[behind].get(); p;
         p = p->adjacent_track_items[behind].get()) {
        if (!p->isFixed()) continue;
        if (p->track_position != first->track_position) break;
        if (eligible(p)) start = p;
    }
    out.push_back(start);
    for (TrackItem* p = start->adjacent_track_items[ahead].get(); p;
         p = p->adjacent_track_items[ahead].get()) {
        if (!eligible(p)) continue;
        if (!isPassed(position, *p, d)) break;
        out.push_back(p);
    }
    return out;
}

}  // namespace trains
