#pragma once
// A point on a main track: a switch end, a speed-limit board, a platform stop point, a signal, or the
// point that carries a locomotive or a coach.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "game/core/Direction.h"

class ConnectingTrack;
class TrackManager;
class TrainController;
class TrainPoint;

ENGINE_ENUM(TrackItemType, trackchange = 0, speedlimit = 1, station = 2, Signal = 3, Train = 4,
            Compartment = 5);

class TrackItem : public engine::Component {
    ENGINE_COMPONENT(TrackItem)
  public:
    TrackItemType trackItemType = TrackItemType::trackchange;
    engine::Ref<engine::Spline> connected_track;
    float track_position = 0.0f;
    // Slot 0: the neighbour with the next lower position on the same track; slot 1: the next higher.
    std::array<engine::Ref<TrackItem>, 2> adjacent_track_items;
    bool isInitialized = false;
    // Reservations of a non-switch item: the locomotive items of the trains, in reservation order.
    std::vector<engine::Ref<TrackItem>> subscribed;

    // Registration: waits for the published registry, then joins its track's sorted list.
    void start() override;

    void subscribe(TrackItem* train, TrackItem* next);
    void AddItem(TrackItem* train);
    void removeSubscription(TrackItem* train, TrackItem* next);
    TrackItem* getSubscribedItem(int id) const;
    int getSubscribedNumber() const;
    TrainController* getTrainController() const;
    int getDirection() const;
    void SetSpline(engine::Spline* spline) { connected_track.reset(spline); }

    // --- helpers shared by the track network
    bool isTrainPoint() const {
        return trackItemType == TrackItemType::Train || trackItemType == TrackItemType::Compartment;
    }
    bool isFixed() const { return !isTrainPoint(); }
    // The switch of a switch end: the ConnectingTrack on the end's parent object.
    ConnectingTrack* connectingTrack() const;
    engine::SplineController* splineController() const;
    const std::string& name() const { return object().name; }
    // Takes the spline and position from the item's spline controller and joins the registry's
    // lists at once; what the registration routine does once the registry exists.
    void registerWith(TrackManager& manager);
    // The first half of that: takes the spline and position from the spline controller (an error
    // is logged when there is none); the caller then adds the item to its track.
    void takeSplinePosition();

    template <class V>
    void fields(V& v) {
        v("trackItemType", trackItemType);
        v("connected_track", connected_track);
        v("track_position", track_position);
        v("adjacent_track_items", adjacent_track_items);
        v("isInitialized", isInitialized);
        v("subscribed", subscribed);
    }

    // TrainPoint::of's finding, kept: the component on this object that is the train point. A copy
    // of the object keeps the original's, which the object check passes over.
    mutable engine::Ref<engine::Component> pointComponent;
    mutable TrainPoint* pointFound = nullptr;

  private:
    engine::Routine registration();
};
