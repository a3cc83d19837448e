/*
 * Synthesises short mono clips from sine tones and filtered noise, and hands their generator
 * functions to the clip library under fixed names. Each generator describes a sample as a function
 * of time and passes that to make, which calls it once per sample in time order. The order matters
 * to the noisy clips, because their Noise source moves on one step per call. Seeds are constants,
 * so a clip comes out the same each time it is made.
 */
#include "game/trains/TrainSoundClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "engine/audio/AudioClipLibrary.h"

namespace TrainSoundClips {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A deterministic noise source with a one-pole low-pass: `smooth` near 1 gives a deep rumble.
struct Noise {
    std::uint32_t state;
    float smooth;
    float last = 0.0f;
    float next() {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and scales the other
        // 24, which a float holds exactly, to [-1, 1).
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        last = smooth * last + (1.0f - smooth) * white;
        return last;
    }
};

// A clip of `seconds` whose sample at time t is `at(t)`, kept within [-1, 1].
std::shared_ptr<engine::AudioClip> make(float seconds, const std::function<float(float)>& at) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = kRate;
    clip->channels = 1;
    const int n = static_cast<int>(seconds * kRate);
    clip->samples.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        clip->samples[static_cast<std::size_t>(i)] =
            std::clamp(at(static_cast<float>(i) / static_cast<float>(kRate)), -1.0f, 1.0f);
    return clip;
}

float sine(float hz, float t) {
    return std::sin(kTwoPi * hz * t);
}

// Whole-hertz partials repeat every second, so the loops join without a click.
std::shared_ptr<engine::AudioClip> engineLoop() {
    Noise n{7u, 0.97f};
    // The lambda holds n by reference, which works because make has finished calling it before
    // this function returns.
    return make(1.0f, [&](float t) {
        const float throb = 0.75f + 0.25f * sine(6.0f, t);
        return throb * (0.35f * sine(55.0f, t) + 0.2f * sine(110.0f, t) + 0.08f * sine(165.0f, t)) +
               0.6f * n.next();
    });
}

std::shared_ptr<engine::AudioClip> horn() {
    return make(1.0f, [](float t) {
        const float attack = std::min(1.0f, t / 0.03f);
        float v = 0.0f;
        for (float f : {311.0f, 370.0f, 466.0f})
            v += 0.16f * sine(f, t) + 0.06f * sine(2.0f * f, t) + 0.03f * sine(3.0f * f, t);
        return attack * v;
    });
}

std::shared_ptr<engine::AudioClip> brakeSqueal() {
    Noise n{11u, 0.5f};
    return make(1.0f, [&](float t) {
        const float wobble = 0.8f + 0.2f * sine(3.0f, t);
        return wobble * (0.18f * sine(2400.0f, t) + 0.08f * sine(3100.0f, t)) + 0.05f * n.next();
    });
}

// `hits` knocks of decaying noise over the clip: a bogie's wheels over the switch's frog and rails.
std::shared_ptr<engine::AudioClip> clatter(int hits, float seconds, std::uint32_t seed) {
    Noise n{seed, 0.6f};
    return make(seconds, [&, hits, seconds](float t) {
        const float spacing = seconds / static_cast<float>(hits);
        // Restarts at 0 on each knock, and with it both the decay and the 180 Hz tone. Two hits in
        // 0.5 s are 0.25 s apart.
        const float since = std::fmod(t, spacing);
        const float knock = std::exp(-since * 38.0f);
        return knock * (0.9f * n.next() + 0.4f * sine(180.0f, since));
    });
}

std::shared_ptr<engine::AudioClip> connecting() {
    Noise n{17u, 0.9f};
    return make(1.0f, [&](float t) { return (0.7f + 0.3f * sine(4.0f, t)) * 2.2f * n.next(); });
}

// A rolling layer: low noise with the beat of the rail joints (`beat` per second).
std::shared_ptr<engine::AudioClip> rolling(float smooth, float beat, float tone, std::uint32_t seed) {
    Noise n{seed, smooth};
    // The low-pass lowers the noise level as smooth nears 1, and this gain makes up for it. For
    // 0.97 it is about 5.77 * 0.35 = 2.02, for 0.8 about 0.78.
    const float gain = 1.0f / std::sqrt(1.0f - smooth) * 0.35f;
    return make(1.0f, [&, beat, tone, gain](float t) {
        // Seconds since the last joint: at beat 2 and t 0.75 the fraction of 1.5 is 0.5, which
        // gives 0.25 s. With beat 0 this value goes unused, as joint is then a constant 1.
        const float since = std::fmod(t * beat, 1.0f) / beat;
        const float joint = beat > 0.0f ? 0.6f + 0.4f * std::exp(-since * 25.0f) : 1.0f;
        return joint * (gain * n.next() + 0.12f * sine(tone, t));
    });
}

std::shared_ptr<engine::AudioClip> zoneLoop(float smooth, float hum, std::uint32_t seed) {
    Noise n{seed, smooth};
    const float gain = 1.0f / std::sqrt(1.0f - smooth) * 0.4f;
    return make(1.0f, [&, gain, hum](float t) { return gain * n.next() + 0.15f * sine(hum, t); });
}

std::shared_ptr<engine::AudioClip> generatorHum() {
    return make(1.0f, [](float t) {
        return 0.25f * sine(100.0f, t) + 0.12f * sine(200.0f, t) + 0.06f * sine(300.0f, t) +
               0.04f * (std::fmod(t * 100.0f, 1.0f) * 2.0f - 1.0f);
    });
}

}  // namespace

void registerClips() {
    using engine::AudioClipLibrary;
    // kGenerator is registered last, so finding it means the whole list has been through here.
    if (AudioClipLibrary::hasBuiltin(kGenerator)) return;
    AudioClipLibrary::registerBuiltin(kEngine, engineLoop);
    AudioClipLibrary::registerBuiltin(kHorn, horn);
    AudioClipLibrary::registerBuiltin(kBrake, brakeSqueal);
    for (int i = 0; i < 3; ++i)
        AudioClipLibrary::registerBuiltin(kClatter[static_cast<std::size_t>(i)], [i] {
            // i 0, 1 and 2 give 2 knocks in 0.5 s, 3 in 0.4 s and 4 in 0.3 s, so the higher
            // clatters are shorter and denser.
            return clatter(2 + i, 0.5f - 0.1f * static_cast<float>(i), 100u + static_cast<std::uint32_t>(i));
        });
    AudioClipLibrary::registerBuiltin(kConnecting, connecting);
    // Parallel tables, one column per kRolling entry. The lambda below copies them, because it may
    // run after this function has returned.
    const float smooth[4] = {0.92f, 0.8f, 0.95f, 0.97f};
    const float beat[4] = {2.0f, 0.0f, 3.0f, 4.0f};
    const float tone[4] = {70.0f, 140.0f, 50.0f, 40.0f};
    for (int i = 0; i < 4; ++i)
        AudioClipLibrary::registerBuiltin(kRolling[static_cast<std::size_t>(i)], [i, smooth, beat, tone] {
            return rolling(smooth[i], beat[i], tone[i], 200u + static_cast<std::uint32_t>(i));
        });
    AudioClipLibrary::registerBuiltin(kBridge, [] { return zoneLoop(0.85f, 90.0f, 300u); });
    AudioClipLibrary::registerBuiltin(kTunnel, [] { return zoneLoop(0.97f, 45.0f, 301u); });
    AudioClipLibrary::registerBuiltin(kGenerator, generatorHum);
}

}  // namespace TrainSoundClips
