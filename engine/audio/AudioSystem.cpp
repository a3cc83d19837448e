/*
 * Turns elapsed time into stereo frames and has the registered sources add themselves to a buffer.
 * The frame hook set in of() calls step(), which either mixes into scratch_ and appends that to
 * pending_, or, with no device attached, only advances the sources. takeOutput() empties pending_.
 * The source and listener lists hold plain pointers that this class does not own, so each must be
 * removed before its object goes away.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem& AudioSystem::of(World& world) {
    AudioSystem& s = world.service<AudioSystem>();
    // hooked_ keeps this to one hook per world; a second one would step the audio twice a frame.
    // The hook holds plain pointers to the world and this mixer, so it must not run after either
    // is gone.
    if (!s.hooked_) {
        s.hooked_ = true;
        World* w = &world;
        world.addFrameHook([w, &s] { s.step(*w, w->time().unscaledDeltaTime); });
    }
    return s;
}

AudioSystem& AudioSystem::current() {
    return of(World::current());
}

void AudioSystem::setSampleRate(int rate) {
    sampleRate_ = std::clamp(rate, 8000, 192000);
}

void AudioSystem::addSource(AudioSource* source) {
    // A source listed twice would be mixed twice and move at double speed.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}
void AudioSystem::removeSource(const AudioSource* source) {
    std::erase(sources_, source);
}
void AudioSystem::addListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}
void AudioSystem::removeListener(const AudioListener* listener) {
    std::erase(listeners_, listener);
}

AudioListener* AudioSystem::mainListener() const {
    for (AudioListener* l : listeners_)
        if (!l->isDestroyed()) return l;
    return nullptr;
}

void AudioSystem::advance(int frames) {
    if (paused || frames <= 0) return;
    // Indexed: a source that ends here only stops, it stays in the list.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i]->isSounding()) sources_[i]->advance(frames, sampleRate_);
}

void AudioSystem::mix(World&, float* out, int frames) {
    std::fill(out, out + static_cast<std::size_t>(frames) * channels, 0.0f);
    if (paused || frames <= 0) return;
    const float master = std::clamp(masterVolume, 0.0f, 1.0f);
    if (master <= 0.0f) {
        advance(frames);  // nothing can be heard: only the positions move
        return;
    }
    // Without a listener no distance gain or placement applies: sources play at their own volume
    // and panStereo.
    AudioListener* listener = mainListener();
    glm::vec3 ears = listener ? listener->transform().position() : glm::vec3(0.0f);
    glm::vec3 right = listener ? listener->transform().right() : glm::vec3(1, 0, 0);
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i];
        if (!s->isSounding()) continue;
        float gain = std::clamp(s->volume, 0.0f, 1.0f) * master;
        float pan = std::clamp(s->panStereo, -1.0f, 1.0f);
        if (listener && s->spatialBlend > 0) {
            glm::vec3 d = s->transform().position() - ears;
            float distance = glm::length(d);
            gain *= s->distanceGain(distance);
            // At almost no distance there is no direction to divide out, so the pan stays as set.
            // A fully placed source straight to the right, with panStereo 0, gets 0 + 1 * 0.8 * 1
            // = 0.8, which mixInto() turns into left 0.2 and right 1.
            if (distance > 1e-4f)
                pan = std::clamp(
                    pan + std::clamp(s->spatialBlend, 0.0f, 1.0f) * 0.8f * glm::dot(d / distance, right),
                    -1.0f, 1.0f);
        }
        s->mixInto(out, frames, sampleRate_, gain, pan);
    }
}

void AudioSystem::step(World& world, double seconds) {
    // At 44100, steps of 0.125 s are worth 5512.5 frames each: the first gives 5512 and carries
    // 0.5, the second gives 5513. Negative time counts as none.
    carry_ += std::max(0.0, seconds) * sampleRate_;
    int frames = static_cast<int>(carry_);
    carry_ -= frames;
    if (!attached_) {
        // No device plays the output: the sources move on as if heard, and no sample is made.
        pending_.clear();
        advance(frames);
        return;
    }
    scratch_.assign(static_cast<std::size_t>(frames) * channels, 0.0f);
    if (frames > 0) mix(world, scratch_.data(), frames);
    pending_.insert(pending_.end(), scratch_.begin(), scratch_.end());
}

void AudioSystem::setDeviceAttached(bool attached) {
    // Output from before a change is dropped; repeating the same state keeps what is waiting.
    if (attached != attached_) pending_.clear();
    attached_ = attached;
}

std::vector<float> AudioSystem::takeOutput() {
    std::vector<float> out;
    // The swap hands the samples over without a copy and leaves pending_ empty for the next steps.
    out.swap(pending_);
    return out;
}

float AudioSystem::peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

float AudioSystem::rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0;
    // Summed in double, so that small squares are not lost in a long buffer.
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace engine
