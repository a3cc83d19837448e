#pragma once
// Sampled sound: float samples from -1 to 1, interleaved when there are two channels.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/EnumNames.h"

namespace engine {

// The names are the ones sound data use.
ENGINE_ENUM(Waveform, sine, square, triangle, sawtooth);

class AudioClip {
  public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float length() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
    }
    // One channel's sample at a fractional frame position (linear between frames; the last frame
    // blends into frame 0 when `wrap` is set).
    float sampleAt(double frame, int channel, bool wrap) const;

    // A generated tone of `seconds` length.
    static std::shared_ptr<AudioClip> tone(std::string name, float frequency, float seconds,
                                           float amplitude = 0.5f, Waveform waveform = Waveform::sine,
                                           int sampleRate = 44100);
    // Deterministic white noise.
    static std::shared_ptr<AudioClip> noise(std::string name, float seconds, float amplitude = 0.3f,
                                            std::uint32_t seed = 1, int sampleRate = 44100);
    // A RIFF WAVE file: PCM of 8, 16, 24 or 32 bits or 32-bit float, one or two channels.
    // Gives none and an error text for anything else.
    static std::shared_ptr<AudioClip> fromWav(const std::vector<std::uint8_t>& bytes, std::string name,
                                              std::string* error = nullptr);
    static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string* error = nullptr);
    // 16-bit PCM WAVE bytes of this clip.
    std::vector<std::uint8_t> toWav() const;
};

}  // namespace engine
