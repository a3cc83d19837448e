#pragma once
// A train's sound, on the locomotive's "trainsoundmanager" child: the engine loop from the player's
// throttle, the brake squeal from speed and brake, the horn, the clatter of running over a switch
// and the sound of running through one onto its connecting track; and which coaches play their
// own rolling sound (only the one or two nearest the main camera).
//
// The per-frame step runs once Init has; the nearest coaches are picked again every 0.3 s, and the
// switch watcher (FindingConnectingTrack, OppositeConnectingTrack, the crossed-item subscription)
// follows the next switch end ahead for the life of the train. Computer-driven trains switch the
// whole object off when they are far from the camera, which stops all of it.
//
// The train and coach sounds are built with the trains: the builder fits them to every vehicle
// whose content brings none, and both drivers (the player's supervisor, the computer drivers) set
// them up. They hear from the main camera through TrainSoundHook; the cab writes the player's
// throttle and brake into the train sound each frame. The bridge and tunnel zones they search
// (SoundObjectData) sit in game/track, below both the scenery that places them and the coach sounds.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/track/TrackItem.h"
#include "game/trains/EngineSoundInfo.h"

class TrainController;
class TrainData;
class TrainPathFinder;

class TrainSoundManager : public engine::Component {
    ENGINE_COMPONENT(TrainSoundManager)
  public:
    static constexpr const char* templatePath = "TrainSoundManager";
    static constexpr const char* engineSoundPath = "EngineSoundObject";

    float speed = 0.0f;     // the train's speed as a fraction of 200 speed units
    float throttle = 0.0f;  // the player's throttle lever, 0 to 1 (the cab writes it)
    float braking = 0.0f;   // the brake: the player's lever above 0.01, 0.2 while a computer train slows
    bool isMute = false;
    engine::Ref<engine::AudioSource> engine;
    engine::Ref<engine::AudioSource> hornSound;
    engine::Ref<engine::AudioSource> brake_sound;
    engine::Ref<engine::AudioSource> track_changed_sound;
    std::array<engine::Ref<engine::AudioSource>, 3> track_change_pass_sound;
    engine::Ref<EngineSoundInfo> engineSoundInfo;
    engine::Ref<TrainController> trainController;
    engine::Ref<TrainPathFinder> trainpathfinder;
    std::vector<engine::Ref<engine::Object>> compartments;  // vehicles 1 to n-1
    std::vector<float> distance;                            // each coach's distance to the main camera
    std::vector<float> duplicateDistacne;                   // the same, sorted
    float min1 = 0.0f, min2 = 0.0f;
    engine::Ref<engine::Object> findCompartmentPoint;  // vehicle 1
    float distancetoconnecting = 0.0f;
    int TrainSoundstart = 0;
    bool isEngine = false;  // the player's lone locomotive: no switch watcher, no coaches
    int index = 0;          // 0: the next switch end is its connecting track's "CP0000"
    int difference = 0;
    bool iscrossedConnecting = true;
    engine::Ref<engine::Object> ConnectingParent;
    engine::Ref<TrackItem> OldTrackItem;

    // Set-up, once per train (the player's supervisor, a computer train's driver).
    void Init();
    // Init on the train's sound, then on the coach sound of every further vehicle.
    static void initTrain(TrainSoundManager* sound, const TrainData& train);
    void update() override;

    void soundHorn();
    void stopHorn();
    void AIsoundHorn();
    void SoundAdjusment(bool isInterior);

    engine::Routine refreshSoundManagers();
    void findNearbyObject();
    engine::Routine turnOffSound(int i);

    engine::Routine FindingConnectingTrack();
    engine::Routine OppositeConnectingTrack();
    void ConnectingTrackSound(TrackItem* item);
    engine::Routine interactionSound();
    engine::Routine trackChangeSoundOff();
    // The length of the connecting-track segment that ends at (or, for "CP0000", starts at) the
    // switch end, in whole units; sets `index`. 0 when that control point is missing; -1 (logged)
    // when the end's name is not "CP" and digits.
    int findDistance(engine::Object* connectingpointtrack);

    void soundFade();
    void stop();

    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
    static float getPercent(float value, float min, float max) { return (value - min) / (max - min); }
    static float getValue(float percent, float min, float max) { return (max - min) * percent + min; }

    // The brake squeal at sound speed `s` with brake `braking`: volume and pitch (volume 0 at a standstill).
    struct BrakeSetting {
        float volume = 0.0f;
        float pitch = 0.0f;
        bool moving = false;
    };
    static BrakeSetting brakeSetting(float s, float braking);
    // The clatter of a switch crossed at track speed `v` (sound speed `s`): which of the three sounds
    // and its pitch; sound -1 where none plays.
    struct Clatter {
        int sound = -1;
        float pitch = 0.0f;
    };
    static Clatter clatterFor(float v, float s);

    // What the drive reports: clatters started, the most coach sounds active at once.
    int clattersPlayed() const { return clattersPlayed_; }
    int mostCoachesActive() const { return mostCoachesActive_; }
    int activeCoaches() const;

    void onDestroy() override;

    template <class V>
    void fields(V& v) {
        v("speed", speed);
        v("throttle", throttle);
        v("braking", braking);
        v("isMute", isMute);
        v("engine", engine);
        v("hornSound", hornSound);
        v("brake_sound", brake_sound);
        v("track_changed_sound", track_changed_sound);
        v("track_change_pass_sound", track_change_pass_sound);
        v("engineSoundInfo", engineSoundInfo);
        v("compartments", compartments);
        v("TrainSoundstart", TrainSoundstart);
    }

  private:
    bool live() const { return isActiveAndEnabled(); }
    void keepCoach(int i);
    engine::Routine hornBlast();
    engine::Subscription crossed_;
    int clattersPlayed_ = 0;
    int mostCoachesActive_ = 0;
};
