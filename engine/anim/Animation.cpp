/*
 * Drives clip playback through per-clip states. Each frame update() hands its time step to
 * advance(), which moves the clock of every enabled state, folds it into a pose time by wrap mode
 * and has the clip write that pose on the object. Playing is just the enabled flag: play() sets
 * it, and stopping or reaching the end of a Once clip clears it.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

float AnimationState::normalizedTime() const {
    return length() > 0 ? time / length() : 0.0f;
}
void AnimationState::setNormalizedTime(float t) {
    time = t * length();
}

// Catches up with clips appended directly to the public list. The counter only moves forward and
// each state holds its own copy, so later edits to an entry don't reach its state. Adding a state
// can reallocate the vector, which invalidates pointers from state().
void Animation::ensureStates() const {
    while (clipsSeen_ < clips.size()) {
        const AnimationClip& c = clips[clipsSeen_++];
        AnimationState s;
        s.name = c.name;
        s.clip = std::make_shared<AnimationClip>(c);
        states_.push_back(std::move(s));
    }
}

void Animation::addClip(const AnimationClip& c) {
    clips.push_back(c);
    ensureStates();
}

const std::vector<AnimationState>& Animation::states() const {
    ensureStates();
    return states_;
}

AnimationState* Animation::state(std::string_view name) {
    ensureStates();
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::play(std::string_view name) {
    ensureStates();
    if (name.empty())
        name = clip.empty() && !states_.empty() ? std::string_view(states_.front().name)
                                                : std::string_view(clip);
    AnimationState* s = state(name);
    if (!s) return false;
    for (AnimationState& other : states_)
        if (&other != s) other.enabled = false;
    // A state that ran to its end starts again from the end it left.
    if (!s->enabled) {
        // A 2 s clip finished forwards rests at 2 and restarts at 0; finished backwards it rests
        // at 0 and restarts at 2. A state stopped midway resumes there.
        if (s->speed >= 0 && s->time >= s->length()) s->time = 0;
        if (s->speed < 0 && s->time <= 0) s->time = s->length();
    }
    s->enabled = true;
    return true;
}

void Animation::stop() {
    ensureStates();
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) {
        s->enabled = false;
        s->time = 0;
    }
}

void Animation::rewind(std::string_view name) {
    if (AnimationState* s = state(name)) s->time = 0;
}

bool Animation::isPlaying() const {
    ensureStates();
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::isPlaying(std::string_view name) const {
    ensureStates();
    for (const AnimationState& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

// The state's own mode wins, then the component's, then the clip's; Once is the fallback, so
// Default is never returned.
WrapMode Animation::effectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return s.clip && s.clip->wrapMode != WrapMode::Default ? s.clip->wrapMode : WrapMode::Once;
}

void Animation::sample() {
    if (!hasObject()) return;
    ensureStates();
    for (const AnimationState& s : states_)
        if (s.enabled && s.clip) s.clip->sample(object(), std::clamp(s.time, 0.0f, s.length()));
}

void Animation::advance(float seconds) {
    ensureStates();
    for (AnimationState& s : states_) {
        if (!s.enabled || !s.clip) continue;
        const float len = s.length();
        s.time += seconds * s.speed;
        float poseTime = s.time;
        switch (effectiveWrap(s)) {
            case WrapMode::Loop:
                // The clock itself keeps running past the length. Floor also wraps negative times:
                // with length 2, 5 gives 1 and -0.5 gives 1.5.
                poseTime = len > 0 ? s.time - std::floor(s.time / len) * len : 0;
                break;
            case WrapMode::PingPong: {
                // One cycle is there and back: with length 2, time 3 folds to 1 on the way back.
                float cycle = len > 0 ? std::fmod(std::abs(s.time), 2 * len) : 0;
                poseTime = cycle > len ? 2 * len - cycle : cycle;
                break;
            }
            case WrapMode::ClampForever:
                poseTime = std::clamp(s.time, 0.0f, len);
                break;
            case WrapMode::Once:
            case WrapMode::Default:
                if (s.speed >= 0 ? s.time >= len : s.time <= 0) {
                    // The last pose is shown, then the state stops.
                    poseTime = std::clamp(s.time, 0.0f, len);
                    s.clip->sample(object(), poseTime);
                    // Storing the clamped time lets play() recognise a finished state and restart
                    // it.
                    s.time = poseTime;
                    s.enabled = false;
                    continue;
                }
                break;
        }
        s.clip->sample(object(), poseTime);
    }
}

void Animation::start() {
    if (playAutomatically) play();
}

void Animation::update() {
    advance(Time::deltaTime());
}

}  // namespace engine
