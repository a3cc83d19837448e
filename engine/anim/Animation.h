#pragma once
// Plays animation clips on its object: one state per clip with its own time, speed and wrap mode.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float time = 0.0f;   // seconds
    float speed = 1.0f;  // negative plays backwards
    float weight = 1.0f;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const;
    void setNormalizedTime(float t);
};

class Animation : public Component {
    ENGINE_COMPONENT(Animation)
  public:
    std::vector<AnimationClip> clips;  // as content gives them
    std::string clip;                  // the default clip's name (the first clip when empty)
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    void addClip(const AnimationClip& c);
    // Starts the named clip from its current time (the default clip without a name); false when there is
    // none.
    bool play(std::string_view name = {});
    bool crossFade(std::string_view name) { return play(name); }
    void stop();
    void stop(std::string_view name);
    void rewind(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // The state of a clip (none for an unknown name).
    AnimationState* state(std::string_view name);
    AnimationState* operator[](std::string_view name) { return state(name); }
    const std::vector<AnimationState>& states() const;
    // Puts every playing state's current pose on the objects.
    void sample();

    // Moves the playing states on by `seconds` (scaled game time in update) and samples them.
    void advance(float seconds);
    void start() override;
    void update() override;

    template <class V>
    void fields(V& v) {
        v("clips", clips);
        v("clip", clip);
        v("playAutomatically", playAutomatically);
        v("wrapMode", wrapMode);
    }

  private:
    void ensureStates() const;
    WrapMode effectiveWrap(const AnimationState& s) const;

    mutable std::vector<AnimationState> states_;
    mutable std::size_t clipsSeen_ = 0;
};

}  // namespace engine
