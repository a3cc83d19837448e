#include "game/track/TrackType.h"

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
    for (int i = 0; i < n; ++i) {
        TrackItem* at = track_items[static_cast<std::size_t>(i)].get();
        if (at && at->track_position > p) {
            track_items.insert(track_items.begin() + i, engine::Ref<TrackItem>(item));
            setReference(i);
            if (i >= 1) setReference(i - 1);
            if (i + 1 < static_cast<int>(track_items.size())) setReference(i + 1);
            return;
        }
        if (i == n - 1) {
            track_items.emplace_back(item);
            setReference(i);
            setReference(i + 1);
            return;
        }
    }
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
    if (index < static_cast<int>(track_items.size())) setReference(index);
    if (index > 0) setReference(index - 1);
    return true;
}

void TrackType::setReference(int index) {
    try {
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
