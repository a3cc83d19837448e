#pragma once
// The fixed items of each main track, by kind, in the order the track lists them (by position,
// equal positions in the order they were added), so that a point finds the nearest item of each
// kind ahead by binary search instead of scanning the whole track every frame. One index per world;
// an entry is rebuilt when its track's list changes size (an item joins or leaves it) and, to catch
// an item joining while another leaves in the same frame, at least every two seconds of frames.
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/track/TrackItem.h"
#include "game/track/TrackType.h"

class TrackIndex {
  public:
    static constexpr int kKinds = 4;  // the fixed kinds: trackchange, speedlimit, station, Signal
    static constexpr long long kRebuildFrames = 120;

    struct Entry {
        float position;
        engine::Ref<TrackItem> item;
    };
    using Entries = std::vector<Entry>;

    struct Track {
        engine::Ref<TrackType> track;
        std::size_t listSize = 0;
        long long builtFrame = -1;
        std::array<Entries, kKinds> byKind;
        Entries all;
    };

    // The index of the current world.
    static TrackIndex& current();

    // The entry of a main track, up to date.
    const Track& lookup(TrackType& track);

    // The nearest item of `entries` that a point at `position` travelling `d` has not passed (an item
    // at the point's own position counts as not passed); the first listed among equal positions.
    // `ahead` receives how many such items there are. Null when there is none.
    static TrackItem* nearest(const Entries& entries, float position, Direction d, int* ahead = nullptr);

  private:
    void rebuild(Track& entry, TrackType& track);
    std::unordered_map<const TrackType*, Track> tracks_;
};
