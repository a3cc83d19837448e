#pragma once
// Raises and lowers a pantograph by its clip "Take 001" (forward from 0 at speed 0.1 to raise,
// backward from 0.367 at speed -0.1 to lower), with its movement sound and, at the end of a raise of
// one of the player's pantographs, a spark. Computer-driven trains raise theirs silently once the
// player's train exists; the player's stay lowered until the cab or the start platform raises them.
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class PantoAnim : public engine::Component {
    ENGINE_COMPONENT(PantoAnim)
  public:
    enum class Moving { up = 0, down = 1, changing = 2 };
    static constexpr const char* kClip = "Take 001";
    static constexpr float kLoweredTime = 0.367f;

    engine::Ref<engine::Animation> anima;
    engine::Ref<engine::AudioSource> pantoAudio;
    engine::Ref<engine::AudioSource> spark;
    Moving _moving = Moving::down;

    // The pantograph is the player's: its parent's parent is "trainPlayer".
    bool isPlayers() const;
    void PantoMovement();
    engine::Routine OpeningRoutine();
    engine::Routine CloseRoutine();
    void start() override;

    template <class V>
    void fields(V& v) {
        v("anima", anima);
        v("pantoAudio", pantoAudio);
        v("spark", spark);
    }

  private:
    engine::Routine begin();
    // Plays the clip from `time` at `speed`; false when there is none.
    bool playClip(float time, float speed);
    // One frame of the clip, moved on here while the pantograph's model is hidden.
    engine::Routine followClip();
};
