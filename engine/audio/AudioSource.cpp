#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The exponent of the lowest set bit of a positive, normal, finite x: x is a whole multiple of
// 2 to that power. Nothing for anything else.
std::optional<int> lowestBit(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    if (x <= 0 || exponent == 0 || exponent == 0x7ff) return std::nullopt;
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    return exponent - 1075 + std::countr_zero(significand);
}

// Whether every sum a walk of `frames` steps from `pos` through a clip of `n` frames makes is exact:
// the three are whole multiples of one power of two, and nothing the walk reaches comes near 2^52
// of them (the bound's own rounding stays far inside that).
bool exactWalk(double pos, double n, double step, int frames) {
    if (!(pos >= 0 && n >= 0 && step >= 0) || !std::isfinite(pos + n + step)) return false;
    int unit = std::numeric_limits<int>::max();
    for (double x : {pos, n, step}) {
        if (x == 0) continue;  // a multiple of anything
        const std::optional<int> bit = lowestBit(x);
        if (!bit) return false;
        unit = std::min(unit, *bit);
    }
    if (unit == std::numeric_limits<int>::max()) return true;  // all zero
    const double reach = std::max(pos, n) + (static_cast<double>(frames) + 1.0) * step;
    return reach < std::ldexp(1.0, std::min(unit + 52, 1000));
}

}  // namespace

bool skipPlayback(double& pos, double n, double step, bool looping, int frames) {
    if (frames <= 0 || !exactWalk(pos, n, step, frames))
        return walkPlayback(pos, n, step, looping, frames, [](int, double) {});
    // With exact sums the walk's end follows from one multiplication: without a loop the clip ends
    // once the end is reached; looping, the position before the last step is the first one plus
    // the steps before it, wrapped once into the clip.
    if (!looping || n <= 0) {
        const double end = pos + static_cast<double>(frames) * step;
        if (end >= n) return false;
        pos = end;
        return true;
    }
    pos = std::fmod(pos + static_cast<double>(frames - 1) * step, n) + step;
    return true;
}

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
        // Silence adds nothing to the mix; its position moves on all the same.
        if (g == 0.0f) return skipPlayback(pos, n, step, looping, frames);
        return walkPlayback(pos, n, step, looping, frames, [&](int i, double at) {
            float l = c.sampleAt(at, 0, looping);
            float r = c.channels > 1 ? c.sampleAt(at, 1, looping) : l;
            out[2 * i] += l * g * left;
            out[2 * i + 1] += r * g * right;
        });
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
