#pragma once
// The locomotive's engine sound object ("EngineSoundObject"): the engine loop and the horn, and how
// the engine's volume and pitch follow the player's throttle.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EngineSoundInfo : public engine::Component {
    ENGINE_COMPONENT(EngineSoundInfo)
  public:
    engine::Ref<engine::AudioSource> engineClip;
    engine::Ref<engine::AudioSource> hornClip;
    float min_pitch = 0.9f;
    float min_volume = 0.2f;
    float pitch_factor = 1.0f;
    float volume_factor = 1.0f;

    template <class V>
    void fields(V& v) {
        v("engineClip", engineClip);
        v("hornClip", hornClip);
        v("min_pitch", min_pitch);
        v("min_volume", min_volume);
        v("pitch_factor", pitch_factor);
        v("volume_factor", volume_factor);
    }
};
