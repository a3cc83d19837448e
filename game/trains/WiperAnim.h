#pragma once
// A windscreen wiper: switched on, it sweeps its clip "Take 001" at `_speed` one sweep after the
// other with its looping sound; switched off, the running sweep finishes and the sound stops.
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class WiperAnim : public engine::Component {
    ENGINE_COMPONENT(WiperAnim)
  public:
    enum class Moving { On = 0, off = 1 };
    static constexpr const char* kClip = "Take 001";

    engine::Ref<engine::Animation> anima;
    Moving _moving = Moving::off;
    float _speed = 1.0f;
    float pitchValue = 0.6f;
    engine::Ref<engine::AudioSource> wiperSound;
    int sweeps = 0;  // sweeps started

    void WiperMovement();
    void WiperSound();
    engine::Routine WiperRoutine();
    void start() override;

    template <class V>
    void fields(V& v) {
        v("_speed", _speed);
        v("wiperSound", wiperSound);
    }

  private:
    engine::Routine begin();
    bool playing() const;
};
