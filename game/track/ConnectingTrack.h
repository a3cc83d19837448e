#pragma once
// A switch: the connecting track between two main tracks, its two end items and the
// first-in-first-out queue of reservations whose head sets it.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/Spline.h"
#include "game/track/TrackItem.h"

// One reservation of a switch.
struct TrackSubscription {
    bool switched = false;              // the train's path takes the connecting track here
    engine::Ref<TrackItem> train;       // the train's locomotive item
    engine::Ref<TrackItem> checkPoint;  // the end at which the train's path meets the switch

    TrackSubscription() = default;
    TrackSubscription(TrackItem* trainItem, bool isSwitched, TrackItem* end)
        : switched(isSwitched), train(trainItem), checkPoint(end) {}

    template <class V>
    void fields(V& v) {
        v("switched", switched);
        v("train", train);
        v("checkPoint", checkPoint);
    }
};

// A switch end and whether the switch is taken there.
struct TrackChangeDetails {
    engine::Ref<TrackItem> changer;
    bool isSwitch = false;

    TrackChangeDetails() = default;
    TrackChangeDetails(TrackItem* end, bool taken) : changer(end), isSwitch(taken) {}
};

class ConnectingTrack : public engine::Component {
    ENGINE_COMPONENT(ConnectingTrack)
  public:
    engine::Ref<engine::Spline> spline;
    // The setting: a train arriving at an end in that end's entry direction takes the connecting track.
    bool switchTracks = false;
    // Both ends have the same entry direction: crossing reverses the travel direction.
    bool isSwappedDirection = false;
    // Per end: the travel direction on the main track in which a train enters the connecting track.
    std::array<Direction, 2> directionCompatible{Direction::forward, Direction::forward};
    std::array<engine::Ref<TrackItem>, 2> connectedTrackItems;
    // Per end: a train arriving in the entry direction takes the connecting track whatever the setting.
    std::array<bool, 2> force_change{false, false};
    // The reservation queue, head first.
    std::vector<TrackSubscription> subscription;

    // Initialisation: one frame after creation, then initialize(), then one more frame.
    void start() override;
    // Steps 1 to 6 of the initialisation at once. False (with an error naming the switch) when the
    // switch's active descendants are not exactly its control points "CP0000", "CP0001", ...
    bool initialize();
    bool isInitialised() const { return initialised_; }

    void Subscribe(TrackItem* current, TrackItem* next, TrackItem* train);
    void SubscribeSwitch(TrackItem* train, bool switched, TrackItem* end);
    void removeSubscription(TrackItem* train, TrackItem* next);
    TrackItem* getSubscribedItem(int id) const;
    bool compareWithFirstElement(TrackItem* train, TrackItem* end) const;
    bool getSwitchState(TrackItem* train) const;

    // End 0 is the control point named "CP0000"; any other end is end 1.
    static int endIndex(const TrackItem* end);
    // The other end of the switch of `end`.
    TrackItem* otherEnd(const TrackItem* end) const { return connectedTrackItems[1 - endIndex(end)].get(); }
    const std::string& name() const { return object().name; }
    // "CP" followed by the index in four digits.
    static std::string controlPointName(int index);
    // Why the switch's hierarchy is not exactly its control points; empty when it is.
    std::string hierarchyFault() const;

    template <class V>
    void fields(V& v) {
        v("spline", spline);
        v("switchTracks", switchTracks);
        v("isSwappedDirection", isSwappedDirection);
        v("directionCompatible", directionCompatible);
        v("connectedTrackItems", connectedTrackItems);
        v("force_change", force_change);
    }

  private:
    engine::Routine initialisation();
    bool initialised_ = false;
};
