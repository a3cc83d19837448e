#pragma once
// The stand-in for a train's path planner: it records every passage its train reports, in order,
// and, for a path given to it, does what the planner does on a passage: it raises
// trackItemCrossedInPath, releases the item's reservation (a switch end with the path item after
// it, so a switch being crossed keeps its entry), drops the item from the path and raises
// trackItemCrossed unless the last coach reported it. It plans nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/trains/TrainPlanner.h"

class RecordingPlanner : public engine::Component, public TrainPlanner {
    ENGINE_COMPONENT(RecordingPlanner)
  public:
    enum class CallKind { track_item_crossed, itemCrossed, trackItemCrossed };
    struct Call {
        CallKind kind;
        engine::Ref<TrackItem> item;
        bool isCompartemnt = false;
    };

    // The reserved path: its items in travel order, each with its crossed flag.
    std::vector<engine::Ref<TrackItem>> selected_path;
    std::vector<bool> crossed;
    std::vector<Call> calls;
    engine::Event<TrackItem*> trackItemCrossed;
    engine::Event<TrackItem*> trackItemCrossedInPath;

    void track_item_crossed(TrackItem* item, TrackItem* _train, bool isCompartemnt) override;
    void itemCrossed(TrackItem* item) override;
    engine::Event<TrackItem*>& trackItemCrossedEvent() override { return trackItemCrossed; }

    // Sets the path and reserves each of its items for `train` (TrackItem::subscribe with the next
    // path item), as a planning run would.
    void reserve(const std::vector<TrackItem*>& path, TrackItem* train);
    int indexInPath(const TrackItem* item) const;
    // How many calls of a kind name `item` (any item when null).
    int count(CallKind kind, const TrackItem* item = nullptr) const;

    // Records every raise of trackItemCrossed, the locomotive point's own included.
    void awake() override;

    template <class V>
    void fields(V&) {}
};
