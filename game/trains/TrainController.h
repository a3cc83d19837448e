#pragma once
// The locomotive point of a train: moves along the main tracks and across switches, keeps the
// nearest track item of each kind ahead, reports every item it passes to the train's planner and
// drives the chain of coach points behind it. It has no per-frame step of its own: once per frame
// the train's driver sets current_speed and calls MyUpdate.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "game/track/ConnectingTrack.h"
#include "game/track/PlatformController.h"
#include "game/track/TrackItem.h"
#include "game/track/TrainPoint.h"
#include "game/trains/TrainConfigurationData.h"
#include "game/trains/TrainPlanner.h"

class CompartmentController;

class TrainController : public engine::Component, public TrainPoint {
    ENGINE_COMPONENT(TrainController)
  public:
    using TrainControllerDelegate = engine::Event<TrackItem*>;
    static constexpr int kKinds = 4;  // trackchange, speedlimit, station, Signal

    MapDirection mapDirection;
    TrainType trainType = TrainType::passenger;
    PlatformType platformType = PlatformType::passenger;
    // Slot k: the nearest item of TrackItemType k ahead on the current main track.
    std::array<engine::Ref<TrackItem>, kKinds> track_item;
    std::array<bool, kKinds> is_item_exist{false, false, false, false};
    Direction direction = Direction::forward;
    engine::Ref<engine::Spline> current_track;  // a main track or a switch's connecting track
    float current_position = 0.0f;
    float current_speed = 0.0f;  // signed, set by the driver every frame
    bool is_connecting_spline = false;
    // Along the connecting track: forward when entered at its "CP0000" end.
    Direction connecting_spline_direction = Direction::forward;
    engine::Ref<ConnectingTrack> connectingTrack;
    engine::Ref<engine::Component> pathFinder;  // the train's planner (a TrainPlanner), set by start
    engine::Ref<engine::SplineController> mysplinewalkerdistance;
    int target_station = -1;
    bool isLog = false;
    bool isReverse = false;
    // Slot 1: the track item of the first coach point; empty for a locomotive alone.
    std::array<engine::Ref<TrackItem>, 2> connected_items;
    bool isPlayer = false;
    float diff = 0.0f;
    float prev_value = 0.0f;
    float clamped_ofset = 0.0f;
    std::array<int, kKinds> iterations{0, 0, 0, 0};
    bool is_front = false;
    TrainControllerDelegate trainDerail;
    TrainControllerDelegate trainSignalCrossed;
    int changetrackcount = 0;
    float track_change_offset = 0.0f;

    // The start routine: takes the spline, attaches the planner, hands the train to its coach
    // points, registers with the track registry, and a frame later applies the direction.
    void start() override;

    void MyUpdate(bool active);
    void Drive();
    void reactToTrackItems();
    void detectNextTrackItems();
    void moveConnectedItems(TrackItem* connectedItem, bool active, float diff);
    bool changeTrack(TrackItem* _ti);
    void changedTrack(Direction _d);
    void SetDirection(Direction _dir, bool isConnecting);
    void changeDirection(bool isDynamic);
    bool checkIfConnectingSpline() const;
    void FlushNextTrackItems();
    void reverseTrain();
    void initCompartments();

    // --- helpers
    TrainPlanner* planner() const;
    // The point's own track item (kind Train).
    TrackItem* ownItem() const { return getComponent<TrackItem>(); }
    CompartmentController* firstCoach() const;
    // Whether `item` lies ahead of `position` in `d` (strictly).
    static bool isAhead(float position, const TrackItem& item, Direction d) {
        return d == Direction::forward ? position < item.track_position : position > item.track_position;
    }

    // --- TrainPoint
    TrainController* pointTrain() override { return this; }
    Direction pointDirection() const override { return direction; }
    TrackItem* nextPoint() const override { return connected_items[1].get(); }
    engine::Spline* pointTrack() const override { return current_track.get(); }
    void setPointTrack(engine::Spline* track) override { current_track.reset(track); }
    void changePointDirection(bool isDynamic) override { changeDirection(isDynamic); }
    bool logsPlanning() const override { return isLog; }

    template <class V>
    void fields(V& v) {
        v("mapDirection", mapDirection);
        v("trainType", trainType);
        v("platformType", platformType);
        v("track_item", track_item);
        v("is_item_exist", is_item_exist);
        v("direction", direction);
        v("current_track", current_track);
        v("current_position", current_position);
        v("current_speed", current_speed);
        v("is_connecting_spline", is_connecting_spline);
        v("connecting_spline_direction", connecting_spline_direction);
        v("connectingTrack", connectingTrack);
        v("pathFinder", pathFinder);
        v("mysplinewalkerdistance", mysplinewalkerdistance);
        v("target_station", target_station);
        v("isLog", isLog);
        v("isReverse", isReverse);
        v("connected_items", connected_items);
        v("isPlayer", isPlayer);
        v("diff", diff);
        v("prev_value", prev_value);
        v("clamped_ofset", clamped_ofset);
        v("iterations", iterations);
        v("is_front", is_front);
        v("changetrackcount", changetrackcount);
        v("track_change_offset", track_change_offset);
    }

  private:
    TrainPlanner* planner_ = nullptr;  // pathFinder as the planner, cast once when start attaches it
    engine::Routine startSteps();
    void handlePassedItem(TrackItem* item, bool& entered);
    void reportSwitchEnd(TrackItem* end);
};
