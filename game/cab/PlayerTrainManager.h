#pragma once
// The player-train supervisor on the player's locomotive point, added by Game::SpawnPlayer. Its
// start routine wires the train up (sound, power model, station stops, path events, item slots);
// every frame it integrates the speed from the levers, moves the train, keeps the distances to the
// next switch, speed-limit board, station stop point and signal on the path in four item slots and
// runs the supervision checks: the station approach and stop, the next signal, the next switch, and
// (every 0.5 s) overspeed. It follows the player's paths (Game::target_station), reacts to the items
// the train passes (signals at red, the target's stop point, buffer stops) and ends the trip when
// the train then leaves its path.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/spline/Spline.h"
#include "game/cab/EnginePowerCalculation.h"
#include "game/cab/StationStopController.h"
#include "game/track/TrackItem.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"
#include "game/trains/TrainSoundManager.h"

enum class PlayerState { running = 0, stopping = 1 };
enum class GameState { playing = 0, gameover = 1, neutral = 2 };
enum class PlayerPathStatus { no_path = 0, in_path = 1, station_missed = 2, signal_missed = 3 };

class PlayerTrainManager : public engine::Component {
    ENGINE_COMPONENT(PlayerTrainManager)
  public:
    enum class TrainStoppingStatus {
        approachingStation = 0,
        approachingRange = 1,
        withinRange = 2,
        stopped = 3
    };

    // The train follower's speed for one internal unit.
    static constexpr float kFollowerSpeed = 0.205f;
    static constexpr float kNone = 15000.0f;  // a slot distance with no item

    // --- the speed model's statics
    static float speed;      // internal units, never below 0; exactly 0 while the train stands
    static int maxspeed;     // 200 at process start, 400 from the first drive's start on
    static int Accelsimple;  // 1 manual braking, 0 automatic
    static int speedData;    // the trip's highest speed, whole internal units
    static bool isOutPos;    // the held touch lies in the screen's border band
    static int rounding;     // cursor of the vehicle re-spacing

    // --- item slots, indexed by TrackItemType (0 switch end, 1 board, 2 stop point, 3 signal)
    std::array<engine::Ref<TrackItem>, 4> stored_track_item;
    std::array<engine::Ref<engine::Spline>, 4> stored_train_track;
    std::array<float, 4> stored_train_pos{0, 0, 0, 0};
    std::array<float, 4> dist_to_trackitem{kNone, kNone, kNone, kNone};
    std::array<float, 4> stored_distance{0, 0, 0, 0};
    std::array<bool, 4> isSameTrack{false, false, false, false};
    std::array<bool, 4> isShowing{true, true, true, true};

    PlayerState state = PlayerState::stopping;
    engine::Ref<StationStopController> stationStopController;
    engine::Ref<TrainSoundManager> soundManager;
    engine::Ref<TrainController> trainController;
    engine::Ref<TrainPathFinder> pathFinder;
    GameState gameState = GameState::playing;
    PlayerPathStatus playerPathStatus = PlayerPathStatus::no_path;
    engine::Ref<EnginePowerCalculation> powerCalculator;
    bool stoppedAtSignal = true;
    bool withinSignalRange = false;
    bool StationChangeActivitiesCheck = true;
    std::vector<float> Realigning_pos;
    float near_limit = 200.0f;
    float train_length = 0.0f;
    Direction actualTrainDirection = Direction::forward;
    float stoppingRange = 30.0f;
    float temp_speed = 0.0f;
    float speed_dt = 0.0f;
    float braking = 0.0f;
    float current_speedlimit = 0.0f;
    float next_speedlimit = 0.0f;
    engine::Ref<TrackItem> speedlimit_item;
    int traincon_state = 6;
    int stored_state = 5;
    bool condition = false;
    bool instantiated = false;
    float speed_unitRange = 1.0f;
    TrainStoppingStatus tStatus = TrainStoppingStatus::approachingStation;
    bool overspeeding = false;
    int wheelDirection = 1;

    void start() override;
    void update() override;
    void onDestroy() override;

    // --- the speed model
    float simpleAccelation(float speed_dt);
    void ApplySpeeds();

    // --- supervision
    void CheckForTrackItems();
    void getDistanceToItems();
    TrackItem* getNextIteminPath(TrackItemType type) const;
    float getDistanceToItem(TrackItem* item) const;
    void getDistanceToSpeedLimit();
    void SpeedChangeFunc(bool stopped);
    void CheckForStation();
    void CheckForSignal();
    void CheckForTrackChange();
    engine::Routine SpeedLimitCheck();
    // The border band of the screen: x > W - W/4, x < W/10, y < H/8 or y > H - H/8 (integer division).
    static bool inBorderBand(glm::vec2 touch, int width, int height);

    // --- path events
    void pathFoundEventFired();
    void onTrackItemCrossed(TrackItem* item);
    void onTrackItemCrossedInPath(TrackItem* item);
    void BufferCrash();
    // A reversing train whose locomotive point has a buffer-stop board within train_length ahead.
    void ReverseBufferCheck();
    // The vehicle spacing: measured once at start, put back every 3 s (not while any point is on a
    // switch's connecting track).
    TrackItem* RetakingTrainPosition(TrackItem* player);
    TrackItem* ReassigningPosition(TrackItem* player);

    void WheelRotationUpdate();
    void WheelRotationDirection(int direction);
    // Shows the loading screen, drops the train's reservations and subscriptions, unloads the
    // packages held in memory and opens the driving scene again 4 s later (GameData is kept).
    engine::Routine SceneReload();

    static void reset();

    template <class V>
    void fields(V& v) {
        v("trainController", trainController);
        v("near_limit", near_limit);
        v("stoppingRange", stoppingRange);
        v("train_length", train_length);
        v("wheelDirection", wheelDirection);
    }

  private:
    engine::Routine StartRoutine();
    engine::Routine PathFoundRoutine();
    engine::Routine ReverseBufferRoutine();
    engine::Routine ReassigningPositionLoop();
    void clearSlot(int i);
    void clearSlots();
    void unsubscribeAll();
    void endTrip(int code);
    void refreshLamp() const;
    // The signal readout shown or hidden (at every difficulty the wait-for-green flag follows it).
    void showSignalReadout(bool active);
    void logSpeed();
    // The wheel sets in the vehicles of the player's train, in the order of the vehicles and their
    // children. The walk through the vehicles' children runs again only when the vehicles change or
    // a wheel set is gone, not every frame.
    const std::vector<engine::Ref<WheelData>>& wheelSets();
    std::vector<engine::Ref<WheelData>> wheelSets_;
    std::vector<engine::Ref<CompartmentData>> wheelVehicles_;
    // Labels the speed readouts with the unit of the setting, once a display answers.
    void showUnits();
    bool unitsShown_ = false;
    engine::Subscription pathFound_, crossed_, crossedInPath_;
    double nextSpeedLog_ = 10.0;
};
