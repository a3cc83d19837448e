#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::awake() {
    AudioSystem::of(world());
    if (!clip && !clipName.empty()) clip = AudioClipLibrary::of(world()).load(clipName);
}

void AudioSource::onEnable() {
    AudioSystem::of(world()).addSource(this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    AudioSystem::of(world()).removeSource(this);
    stop();
}

void AudioSource::play() {
    if (!clip && !clipName.empty() && hasObject()) clip = AudioClipLibrary::of(world()).load(clipName);
    if (!clip || clip->frames() == 0) {
        playing_ = false;
        return;
    }
    if (hasObject()) AudioSystem::of(world());
    playing_ = true;
    paused_ = false;
    position_ = 0;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot || shot->frames() == 0) return;
    if (hasObject()) AudioSystem::of(world());
    shots_.push_back(Shot{std::move(shot), 0.0, volumeScale});
}

float AudioSource::time() const {
    return clip && clip->sampleRate > 0 ? static_cast<float>(position_ / clip->sampleRate) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (!clip) return;
    position_ =
        std::clamp(static_cast<double>(seconds) * clip->sampleRate, 0.0, static_cast<double>(clip->frames()));
}

float AudioSource::distanceGain(float distance) const {
    float s = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (s <= 0) return 1.0f;
    float lo = std::max(minDistance, 1e-3f);
    float hi = std::max(maxDistance, lo);
    float g = 1.0f;
    if (rolloffMode == AudioRolloffMode::Linear) {
        g = hi > lo ? std::clamp((hi - distance) / (hi - lo), 0.0f, 1.0f) : (distance <= lo ? 1.0f : 0.0f);
    } else {
        g = lo / std::clamp(distance, lo, hi);
    }
    return (1.0f - s) + s * g;
}

void AudioSource::mixInto(float* out, int frames, int rate, float gain, float pan) {
    float left = pan <= 0 ? 1.0f : 1.0f - pan;
    float right = pan >= 0 ? 1.0f : 1.0f + pan;
    auto run = [&](const AudioClip& c, double& pos, bool looping, float g) -> bool {
        const double n = c.frames();
        const double step = std::clamp(pitch, 0.0f, 3.0f) * static_cast<double>(c.sampleRate) / rate;
        for (int i = 0; i < frames; ++i) {
            if (pos >= n) {
                if (!looping || n <= 0) return false;
                pos = std::fmod(pos, n);
            }
            float l = c.sampleAt(pos, 0, looping);
            float r = c.channels > 1 ? c.sampleAt(pos, 1, looping) : l;
            out[2 * i] += l * g * left;
            out[2 * i + 1] += r * g * right;
            pos += step;
        }
        if (pos >= n && !looping) return false;
        return true;
    };
    if (isPlaying() && clip) {
        if (!run(*clip, position_, loop, mute ? 0.0f : gain)) stop();
    }
    for (auto it = shots_.begin(); it != shots_.end();) {
        if (run(*it->clip, it->position, false, mute ? 0.0f : gain * it->volume))
            ++it;
        else
            it = shots_.erase(it);
    }
}

}  // namespace engine
