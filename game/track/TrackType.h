#pragma once
// One main track of the route: its spline and its track items sorted by position.
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"
#include "game/track/TrackItem.h"

class TrackType : public engine::Component {
    ENGINE_COMPONENT(TrackType)
  public:
    engine::Ref<engine::Spline> track;
    // Ascending track_position; items of equal position in the order they were added.
    std::vector<engine::Ref<TrackItem>> track_items;

    void AddTrackItem(TrackItem* item) { sortAndInsertTrackItems(item); }
    void sortAndInsertTrackItems(TrackItem* item);
    // Adds many items at once, in the order they would have been added one by one: sorted once
    // instead of searched per item.
    void addTrackItems(const std::vector<TrackItem*>& items);
    bool removeItem(TrackItem* item);
    void setReference(int index);

    // The record of a main track, found on its spline's object; null for a spline without one.
    static TrackType* of(const engine::Spline* spline);
    int indexOf(const TrackItem* item) const;

    template <class V>
    void fields(V& v) {
        v("track", track);
        v("track_items", track_items);
    }
};
