/*
 * Keeps the items of one main track sorted by position and linked to their neighbours. Items come
 * in singly through a binary search or in bulk through one stable sort, and leave through
 * removeItem. Each path ends in setReference, which rewrites the two neighbour links of a single
 * index, so a change to the list must be followed by a call for every index whose neighbours
 * changed.
 */
#include "game/track/TrackType.h"

#include <algorithm>
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/track/MainTrack.h"

ENGINE_REGISTER_COMPONENT(TrackType)
ENGINE_REGISTER_COMPONENT(MainTrack)

TrackType* TrackType::of(const engine::Spline* spline) {
    return spline && spline->hasObject() ? spline->object().getComponent<TrackType>() : nullptr;
}

int TrackType::indexOf(const TrackItem* item) const {
    for (std::size_t i = 0; i < track_items.size(); ++i)
        if (track_items[i].get() == item) return static_cast<int>(i);
    return -1;
}

void TrackType::sortAndInsertTrackItems(TrackItem* item) {
    if (!item) return;
    const float p = item->track_position;
    const int n = static_cast<int>(track_items.size());
    if (n == 0) {
        track_items.emplace_back(item);
        setReference(0);
        return;
    }
    // The first item further along than the new one, by halving: the list is sorted, and an entry
    // whose item has gone stands for the next live one after it.
    auto liveFrom = [&](int i) {
        while (i < n && !track_items[static_cast<std::size_t>(i)]) ++i;
        return i;
    };
    // The search passes items at an equal position, so a newcomer lands behind them. With items at
    // 10, 20, 20, 30 and a new one at 20, mid 2 moves lo to 3, mid 3 moves hi to 3, and the item
    // goes in at index 3.
    int lo = 0;
    int hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const int live = liveFrom(mid);
        if (live < hi && track_items[static_cast<std::size_t>(live)]->track_position <= p)
            lo = live + 1;
        else
            hi = mid;
    }
    const int i = liveFrom(lo);
    if (i >= n) {
        track_items.emplace_back(item);
        setReference(n - 1);
        setReference(n);
        return;
    }
    track_items.insert(track_items.begin() + i, engine::Ref<TrackItem>(item));
    // The new item and the ones on both sides each hold a link that changed; items further away
    // keep theirs.
    setReference(i);
    if (i >= 1) setReference(i - 1);
    if (i + 1 < static_cast<int>(track_items.size())) setReference(i + 1);
}

void TrackType::addTrackItems(const std::vector<TrackItem*>& items) {
    if (!track_items.empty()) {
        for (TrackItem* item : items) sortAndInsertTrackItems(item);
        return;
    }
    std::vector<TrackItem*> sorted;
    sorted.reserve(items.size());
    for (TrackItem* item : items)
        if (item) sorted.push_back(item);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TrackItem* a, const TrackItem* b) {
        return a->track_position < b->track_position;
    });
    track_items.reserve(sorted.size());
    for (TrackItem* item : sorted) track_items.emplace_back(item);
    // Linking waits until the list is complete, because each call also reads the entry after its
    // own.
    for (int i = 0; i < static_cast<int>(track_items.size()); ++i) setReference(i);
}

bool TrackType::removeItem(TrackItem* item) {
    int index = indexOf(item);
    if (index < 0) {
        engine::log::error(std::string("TrackItem Not Removed:") +
                           (item ? item->name() : std::string("null")));
        return false;
    }
    track_items.erase(track_items.begin() + index);
    track_items.shrink_to_fit();
    // After the erase, `index` holds the former next item, which must now link back to the one
    // before the gap.
    if (index < static_cast<int>(track_items.size())) setReference(index);
    if (index > 0) setReference(index - 1);
    return true;
}

void TrackType::setReference(int index) {
    try {
        // at() throws on an index outside the list, which ends in a log line and leaves the links
        // alone.
        TrackItem& item = *track_items.at(static_cast<std::size_t>(index));
        const int n = static_cast<int>(track_items.size());
        item.adjacent_track_items[0] =
            index >= 1 ? track_items[static_cast<std::size_t>(index - 1)] : engine::Ref<TrackItem>();
        item.adjacent_track_items[1] =
            index + 1 < n ? track_items[static_cast<std::size_t>(index + 1)] : engine::Ref<TrackItem>();
    } catch (const std::exception& e) {
        engine::log::error(std::string("TrackType.setReference failed: ") + e.what());
    }
}
