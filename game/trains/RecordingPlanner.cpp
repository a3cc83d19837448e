/*
 * Keeps a log of calls beside a path held in two parallel lists, selected_path and crossed, whose
 * indices must stay matched. reserve fills both and subscribes the train to each item;
 * track_item_crossed undoes this item by item, while itemCrossed only sets flags. Since awake
 * listens to trackItemCrossed, a passage that raises this event is logged a second time under its
 * own kind.
 */
#include "game/trains/RecordingPlanner.h"

void RecordingPlanner::reserve(const std::vector<TrackItem*>& path, TrackItem* train) {
    selected_path.clear();
    crossed.clear();
    for (std::size_t i = 0; i < path.size(); ++i) {
        selected_path.emplace_back(path[i]);
        crossed.push_back(false);
        path[i]->subscribe(train, i + 1 < path.size() ? path[i + 1] : nullptr);
    }
}

int RecordingPlanner::indexInPath(const TrackItem* item) const {
    for (std::size_t i = 0; i < selected_path.size(); ++i)
        if (selected_path[i].get() == item) return static_cast<int>(i);
    return -1;
}

void RecordingPlanner::track_item_crossed(TrackItem* item, TrackItem* _train, bool isCompartemnt) {
    calls.push_back({CallKind::track_item_crossed, item, isCompartemnt});
    // An item outside the path is still logged and raised below. The extra null test is needed
    // because a null item would match a path entry whose item is gone.
    if (int i = indexInPath(item); i >= 0 && item) {
        trackItemCrossedInPath.raise(item);
        auto at = static_cast<std::size_t>(i);
        // The successor is read before the erase shifts the indices: in a path A, B, C, crossing B
        // finds C and leaves A, C.
        TrackItem* next = at + 1 < selected_path.size() ? selected_path[at + 1].get() : nullptr;
        item->removeSubscription(_train, item->trackItemType == TrackItemType::trackchange ? next : nullptr);
        selected_path.erase(selected_path.begin() + i);
        crossed.erase(crossed.begin() + i);
    }
    if (!isCompartemnt) trackItemCrossed.raise(item);
}

void RecordingPlanner::itemCrossed(TrackItem* item) {
    calls.push_back({CallKind::itemCrossed, item, false});
    for (std::size_t i = 0; i < selected_path.size(); ++i)
        if (selected_path[i].get() == item) crossed[i] = true;
}

void RecordingPlanner::awake() {
    trackItemCrossed.subscribe(this, [this](TrackItem* item) {
        calls.push_back({CallKind::trackItemCrossed, item, false});
    });
}

int RecordingPlanner::count(CallKind kind, const TrackItem* item) const {
    int n = 0;
    for (const Call& c : calls)
        if (c.kind == kind && (!item || c.item.get() == item)) ++n;
    return n;
}
