#pragma once
// The driver of a computer-driven train. It sits on the train's locomotive point beside the point's
// TrainController, its planner (TrainPathFinder) and its stop planner (AITrainAssistant). Every
// frame it looks at what lies ahead on the reserved path (the next signal, the target platform, the
// next diverging switch), settles its driving state, turns the state into a target speed and a
// braking rate, moves its speed towards the target and hands the result to the locomotive point.
// After a stop at its target platform it re-routes the train to its next stop. It keeps the coach
// points evenly spaced and switches sound and full detail as the proximity check asks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumNames.h"
#include "engine/spline/Spline.h"
#include "game/track/TrackItem.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainSoundManager.h"

class AITrainAssistant;
class TrackManager;
class TrainPathFinder;

// The driving state of a computer-driven train.
ENGINE_ENUM(AIState, run = 0, station_stop = 1, signalStop = 2, ready_to_depart = 3, approachingStation = 4,
            approchingTrackchanger = 5, inTrackchanger = 6);

const char* aiStateName(AIState s);

// The target speed and braking rate of one driving state (the speed table). `dStation` and `dSignal`
// are the path distances to the target platform and the first signal; `soundActive` tells a near
// train from a far one. `target_speed` is -1 for "unchanged" (ready_to_depart).
struct SpeedChoice {
    std::int32_t target_speed = 0;
    float braking_factor = 2.0f;
};
SpeedChoice chooseSpeed(AIState state, float speed, float dStation, float dSignal, bool soundActive);

class AITrainManager : public engine::Component {
    ENGINE_COMPONENT(AITrainManager)
  public:
    using StateChangedDelegate = engine::Event<AIState>;

    static constexpr float kTrackUnitsPerSpeed = 0.14f;
    static constexpr float kApproachDistance = 350.0f;
    static constexpr float kSignalStopDistance = 200.0f;
    static constexpr float kSwitchDistance = 100.0f;
    static constexpr float kLostDistance = 15000.0f;

    // A Red signal this far ahead (strictly nearer) stops the train; a target platform strictly
    // between 0 and this far ahead starts the approach.
    static bool signalStopAhead(float d) { return d < kSignalStopDistance; }
    static bool approachAhead(float d) { return d != 0.0f && d < kApproachDistance; }

    engine::Ref<AITrainAssistant> aiTrainAssistant;
    std::string trainRealName;
    float speed = 0.0f;
    engine::Ref<TrainController> trainController;
    AIState state = AIState::station_stop;
    std::int32_t target_speed = 0;
    std::vector<float> Realignning_pos;
    // The train's sound as the proximity switch sees it (the train's own sound once set up): a
    // train far from the camera is silenced and runs in reduced detail.
    engine::Ref<TrainSoundManager> soundManager;
    engine::Ref<TrainSoundManager> trainSound;  // the train's own sound (set up, brake, horn)
    // Near the main camera: sound objects play, coach points run their full movement and the
    // vehicle bodies are placed. Switched by the track registry's proximity check.
    bool soundActive = true;
    std::string trainName;
    std::int32_t trainId = 0;
    // Distance cache, slot k for TrackItemType k (only station 2 and Signal 3 are used).
    std::array<engine::Ref<TrackItem>, 4> stored_track_item;
    std::array<float, 4> stored_train_pos{0, 0, 0, 0};
    std::array<float, 4> dist_to_trackitem{0, 0, 0, 0};
    std::array<float, 4> stored_distance{0, 0, 0, 0};
    std::array<bool, 4> isSameTrack{false, false, false, false};

    AITrainManager() = default;
    // A copy carries the public fields; the working fields start afresh.
    AITrainManager(const AITrainManager& other);

    void update() override;  // the frame step
    void onDestroy() override;

    engine::Routine Init();
    void CheckForTrackItems();
    void getDistanceToItems();
    void SlowSpeeds();
    void CheckForsignal(bool checkOutofPath);
    void checkForStation();
    void ApplySpeeds();
    TrackItem* getNextIteminPath(TrackItemType _type) const;
    float getDistanceToItem(TrackItem* _item) const;
    engine::Routine ReRouteNew();
    void ReadyToDepart();
    TrackItem* RetakingAITrainPosition(TrackItem* player);
    engine::Routine ReassingLoop();
    TrackItem* ReassigningPosition(TrackItem* _player);
    void soundActiveFunc(bool _active);
    void soundHorn();
    void setBraking(std::int32_t target_distance, std::int32_t target_speed);

    StateChangedDelegate& stateChangedEvent() { return stateChangedEvent_; }
    float brakingFactor() const { return braking_factor; }
    // Forgets the remembered item of a cache slot.
    void forgetSlot(int k);
    TrainPathFinder* planner() const;
    // The number of horn calls that found the train near.
    int hornsSounded() const { return hornsSounded_; }

    template <class V>
    void fields(V& v) {
        v("aiTrainAssistant", aiTrainAssistant);
        v("trainRealName", trainRealName);
        v("speed", speed);
        v("trainController", trainController);
        v("state", state);
        v("target_speed", target_speed);
        v("Realignning_pos", Realignning_pos);
        v("soundManager", soundManager);
        v("soundActive", soundActive);
        v("trainName", trainName);
        v("trainId", trainId);
        v("stored_track_item", stored_track_item);
        v("stored_train_pos", stored_train_pos);
        v("dist_to_trackitem", dist_to_trackitem);
        v("stored_distance", stored_distance);
        v("isSameTrack", isSameTrack);
    }

  private:
    // The stages of the re-routing at a stop: leaving the stop reached (the path's last item kept,
    // the departure timer started, the stop taken off the plan), refilling an empty plan (the
    // projected stops, or a new local plan; also when the next stop waits for a player), the track
    // registry once the next stop's platform can be found from the last one, and heading for it
    // (the new target, the map direction, a reversal, the reservations released).
    void leaveStop(AITrainAssistant& assistant, TrainController& train);
    static void refillStops(AITrainAssistant& assistant);
    static TrackManager* nextStopRegistry(const AITrainAssistant& assistant, const TrainController& train);
    void headForNextStop(AITrainAssistant& assistant, TrainController& train, TrackManager& registry);
    void raise(AIState s) { stateChangedEvent_.raise(s); }
    engine::Routine hornRoutine();
    void frameStep();

    StateChangedDelegate stateChangedEvent_;
    bool pastTrackChanger = false;
    float braking_factor = 0.0f;
    std::array<engine::Ref<engine::Spline>, 4> stored_train_track;
    engine::RoutineHandle reassingLoop_;
    int hornsSounded_ = 0;
};

// The driver and its stop planner refer to each other; both are complete wherever either is used.
#include "game/trains/AITrainAssistant.h"
