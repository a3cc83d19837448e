#pragma once
// One coach's rolling sound, on the vehicle's "CompartmentSoundManager" child: four layered loops
// whose pitch and volume follow the train's speed in overlapping bands, a generator loop on a
// generator car, and a bridge or tunnel loop while the coach is inside a sound zone. The train's
// sound keeps only the one or two coaches nearest the camera active; `SoundFactor` scales the four
// layers (a view from inside the train hears the first coach muffled).
#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class TrainSoundManager;

class CompartmentSoundManager : public engine::Component {
    ENGINE_COMPONENT(CompartmentSoundManager)
  public:
    static constexpr int kLayers = 4;

    engine::Ref<TrainSoundManager> trainSoundManager;
    std::vector<engine::Ref<engine::AudioSource>> TrackSounds;  // the rolling layers
    engine::Ref<engine::AudioSource> CompartmentBrakeSound;
    float TrainSpeed = 0.0f;
    float CompartmentBraking = 0.0f;
    std::array<float, 6> min{0.01f, 0.01f, 0.2f, 0.35f, 0.6f, 0.6f};
    std::array<float, 6> max{0.3f, 0.15f, 0.4f, 0.8f, 0.9f, 1.0f};
    std::array<float, 6> min_pitch{0.38f, 0.6f, 0.8f, 0.9f, 0.6f, 0.8f};
    std::array<float, 6> max_pitch{1.45f, 1.2f, 1.15f, 1.38f, 1.4f, 1.1f};
    std::array<float, 6> volume_map{0.8f, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f};
    bool IsMute = false;
    int CompartSoundstart = 0;
    float SoundFactor = 1.0f;
    engine::Ref<engine::AudioSource> generator;
    engine::Ref<engine::AudioSource> Bridge;
    engine::Ref<engine::AudioSource> Tunnel;
    bool isTrack = true;
    engine::RoutineHandle SpecialSound;

    void Init();
    void Generator_Compartment();
    engine::Routine OtherSounds();
    // One pass of the zone routine at the coach's place.
    void zonePass();
    void update() override;
    void onEnable() override;
    void onDisable() override;

    // Layer i at sound speed `s`: inside its band its pitch and volume (with SoundFactor 1); outside
    // it, `inBand` is false and the layer fades.
    struct Layer {
        bool inBand = false;
        float pitch = 0.0f;
        float volume = 0.0f;
    };
    Layer layerAt(int i, float s) const;

    static float getPercent(float value, float min, float max) { return (value - min) / (max - min); }
    static float getValue(float percent, float min, float max) { return (max - min) * percent + min; }
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }

    template <class V>
    void fields(V& v) {
        v("TrackSounds", TrackSounds);
        v("SoundFactor", SoundFactor);
        v("IsMute", IsMute);
        v("isTrack", isTrack);
    }

  private:
    // A looping, fully placed source for one of the built-in clips on a child of this object.
    engine::AudioSource* addLoop(const char* name, const char* clip, float minDistance, float maxDistance);
    void zoneLoop(engine::AudioSource* loop);
};
