#pragma once
// A coach point: the spline point at the rear of each vehicle. The locomotive point drives the
// chain of coach points once per frame with its own speed; each point follows the locomotive's way
// on its own, taking the same switches by the same rules. The last point of the train reports the
// switch ends it passes, so that a switch is released only once the whole train has left it.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "game/track/ConnectingTrack.h"
#include "game/track/TrackItem.h"
#include "game/track/TrainPoint.h"
#include "game/trains/CoachModel.h"

class TrainController;

class CompartmentController : public engine::Component, public TrainPoint {
    ENGINE_COMPONENT(CompartmentController)
  public:
    engine::Ref<TrainController> trainController;
    engine::Ref<engine::SplineController> mysplinewalkerdistance;
    engine::Ref<engine::Spline> current_track;
    Direction direction = Direction::forward;
    float current_speed = 0.0f;
    bool is_connecting_spline = false;
    Direction connecting_spline_direction = Direction::forward;
    engine::Ref<ConnectingTrack> connectingTrack;
    // Slot 1: the track item of the next coach point behind; empty for the last point.
    std::array<engine::Ref<TrackItem>, 2> connected_items;
    engine::Ref<TrackItem> nextTrackItem;  // the nearest fixed item ahead on the current main track
    bool isTrackItemExists = false;
    float current_position = 0.0f;
    CoachModel coachmodeltype = CoachModel::Passenger;
    int isTrackChangedLastFrame = 0;  // settling frames left after leaving a connecting track
    float track_change_offset = 0.0f;
    float clamped_ofset = 0.0f;

    void start() override;

    void Drive(float _current_speed);
    void MyUpdate(bool isActive, float diff);
    void reactToTrackChanger();
    void detectNextTrackItems();
    void changeTrack(TrackItem* _ti);
    void changedTrack(Direction _d);
    void SetDirection(Direction _dir, bool isConnecting);
    void changeDirection(bool isDynamic);
    void swapDirection();
    void flushValues();
    bool checkIfConnectingSpline() const;
    void init(TrainController* train);

    // --- helpers
    TrackItem* ownItem() const { return getComponent<TrackItem>(); }
    CompartmentController* nextCoach() const;
    bool isLastPoint() const { return !connected_items[1]; }
    // The locomotive's own track item.
    TrackItem* trainItem() const;

    // --- TrainPoint
    TrainController* pointTrain() override { return trainController.get(); }
    Direction pointDirection() const override { return direction; }
    TrackItem* nextPoint() const override { return connected_items[1].get(); }
    engine::Spline* pointTrack() const override { return current_track.get(); }
    void setPointTrack(engine::Spline* track) override { current_track.reset(track); }
    void changePointDirection(bool isDynamic) override { changeDirection(isDynamic); }
    bool logsPlanning() const override;

    template <class V>
    void fields(V& v) {
        v("trainController", trainController);
        v("mysplinewalkerdistance", mysplinewalkerdistance);
        v("current_track", current_track);
        v("direction", direction);
        v("current_speed", current_speed);
        v("is_connecting_spline", is_connecting_spline);
        v("connecting_spline_direction", connecting_spline_direction);
        v("connectingTrack", connectingTrack);
        v("connected_items", connected_items);
        v("nextTrackItem", nextTrackItem);
        v("isTrackItemExists", isTrackItemExists);
        v("current_position", current_position);
        v("coachmodeltype", coachmodeltype);
        v("isTrackChangedLastFrame", isTrackChangedLastFrame);
        v("track_change_offset", track_change_offset);
        v("clamped_ofset", clamped_ofset);
    }

  private:
    // Handles one passed item; true when it took the point onto a connecting track.
    bool handlePassedItem(TrackItem* item);
};
