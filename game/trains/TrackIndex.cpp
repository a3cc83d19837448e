/*
 * Caches position-sorted item lists for each track and answers nearest-ahead queries on them. A
 * caller first gets a track's entry from lookup, which rebuilds it when stale, and then passes one
 * of its lists to nearest. Positions are copied at the rebuild, so an item that moves shows its
 * old place until the next one, whereas an item that is gone is skipped at once through its empty
 * reference.
 */
#include "game/trains/TrackIndex.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

TrackIndex& TrackIndex::current() {
    return engine::World::current().service<TrackIndex>();
}

const TrackIndex::Track& TrackIndex::lookup(TrackType& track) {
    Track& entry = tracks_[&track];
    const long long frame = engine::Time::frameCount();
    // The map key is a bare address that a later track could reuse, which the stored reference
    // reveals; it is also empty in a new entry, so that one is rebuilt. The last test covers a
    // frame counter that has started again.
    if (entry.track.get() != &track || entry.listSize != track.track_items.size() ||
        frame - entry.builtFrame >= kRebuildFrames || frame < entry.builtFrame)
        rebuild(entry, track);
    return entry;
}

void TrackIndex::rebuild(Track& entry, TrackType& track) {
    entry.track.reset(&track);
    entry.listSize = track.track_items.size();
    entry.builtFrame = engine::Time::frameCount();
    for (Entries& e : entry.byKind) e.clear();
    entry.all.clear();
    const engine::Spline* spline = track.track.get();
    for (const auto& r : track.track_items) {
        TrackItem* item = r.get();
        // Train points are left out because copied positions would not follow them.
        if (!item || item->isTrainPoint()) continue;
        entry.all.push_back({item->track_position, engine::Ref<TrackItem>(item)});
        // The kind serves as an unchecked index, so it must be below kKinds.
        if (item->isInitialized && item->connected_track.get() == spline)
            entry.byKind[static_cast<std::size_t>(item->trackItemType)].push_back(
                {item->track_position, engine::Ref<TrackItem>(item)});
    }
    // The lists are sorted by position already; a stable sort only guards against a list that a
    // caller changed behind the track's back.
    auto byPosition = [](const Entry& a, const Entry& b) { return a.position < b.position; };
    for (Entries& e : entry.byKind) std::stable_sort(e.begin(), e.end(), byPosition);
    std::stable_sort(entry.all.begin(), entry.all.end(), byPosition);
}

// With positions 10, 20, 20, 30 and a point at 20, forward starts at index 1 and reports 3 ahead.
// Backward finds index 2, also reports 3, and steps back to index 1, the first listed of the equal
// pair. In an empty list backward starts at -1, reports 0 and returns null.
TrackItem* TrackIndex::nearest(const Entries& entries, float position, Direction d, int* ahead) {
    const auto n = static_cast<std::ptrdiff_t>(entries.size());
    std::ptrdiff_t i = 0;
    if (d == Direction::forward) {
        // The first entry at or beyond the position.
        i = std::partition_point(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.position < position; }) -
            entries.begin();
        if (ahead) *ahead = static_cast<int>(n - i);
        for (; i < n; ++i)
            if (TrackItem* item = entries[static_cast<std::size_t>(i)].item.get()) return item;
        return nullptr;
    }
    // The last entry at or before the position, then the first of its equal positions.
    i = (std::partition_point(entries.begin(), entries.end(),
                              [&](const Entry& e) { return e.position <= position; }) -
         entries.begin()) -
        1;
    if (ahead) *ahead = static_cast<int>(i + 1);
    while (i > 0 &&
           entries[static_cast<std::size_t>(i - 1)].position == entries[static_cast<std::size_t>(i)].position)
        --i;
    for (; i >= 0; --i)
        if (TrackItem* item = entries[static_cast<std::size_t>(i)].item.get()) return item;
    return nullptr;
}
