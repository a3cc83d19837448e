#pragma once
// The mixer of a world: every frame it mixes that frame's share of sound from the playing sources
// (stereo, float) and moves them on. A device back end takes the mixed output. When nothing can
// hear it (no device attached, or the master volume at 0) no sample is made: the sources only
// move on, to the very position the mix would leave them at, so that headless runs play on the
// same clock and a device attached or a volume raised later hears the same.
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;
class World;

class AudioSystem {
  public:
    static constexpr int channels = 2;

    // The world's mixer; the first call hooks it into the world's frame.
    static AudioSystem& of(World& world);
    static AudioSystem& current();

    float masterVolume = 1.0f;
    bool paused = false;

    int sampleRate() const { return sampleRate_; }
    void setSampleRate(int rate);

    // Mixes `frames` stereo frames of the world's playing sources into `out` (2 × frames values,
    // overwritten) and moves the sources on; at master volume 0 `out` is silence and only the
    // sources move.
    void mix(World& world, float* out, int frames);
    // Moves the playing sources `frames` stereo frames on without mixing them.
    void advance(int frames);
    // One frame's share: `seconds` of sound (fractions of a sample carry to the next frame).
    void step(World& world, double seconds);

    // A back end that takes the output (takeOutput every frame) attaches itself; detached, a step
    // makes no output.
    void setDeviceAttached(bool attached);
    bool deviceAttached() const { return attached_; }
    std::vector<float> takeOutput();
    // The output waiting for the device (empty while detached).
    const std::vector<float>& pendingOutput() const { return pending_; }

    // Enabled sources and listeners on active objects join while they are (onEnable to onDisable),
    // so that mixing visits only them.
    void addSource(AudioSource* source);
    void removeSource(const AudioSource* source);
    void addListener(AudioListener* listener);
    void removeListener(const AudioListener* listener);
    // The first listener that joined and is still there (none when there is none).
    AudioListener* mainListener() const;
    const std::vector<AudioSource*>& sources() const { return sources_; }

    // Peak and root-mean-square level of interleaved samples.
    static float peak(const std::vector<float>& samples);
    static float rms(const std::vector<float>& samples);

  private:
    int sampleRate_ = 44100;
    double carry_ = 0;
    bool attached_ = false;
    bool hooked_ = false;
    std::vector<float> pending_;
    std::vector<float> scratch_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace engine
