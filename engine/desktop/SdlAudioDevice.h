#pragma once
// Plays a world's mixed sound through an SDL audio device (queued from the main thread, so no
// callback runs on another thread). Without a sound card SDL's dummy driver takes the sound.
#include <cstdint>
#include <string>

namespace engine {
class AudioSystem;
}

namespace engine::desktop {

class SdlAudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default device, falling back to the dummy driver; false only when even that fails.
    bool open(AudioSystem& audio);
    void close();
    bool isOpen() const { return device_ != 0; }
    // A paused device plays nothing and its queue only grows (up to the latency kept by pump).
    void setPaused(bool paused);
    const std::string& driver() const { return driver_; }
    int sampleRate() const { return rate_; }

    // Moves what the mixer produced this frame to the device, keeping at most `maxLatency`
    // seconds queued (the rest is dropped, so a stalled frame does not delay the sound for good).
    void pump(AudioSystem& audio, double maxLatency = 0.2);
    // Seconds of sound waiting in the device's queue.
    double queuedSeconds() const;
    std::uint64_t queuedTotalFrames() const { return queuedTotal_; }

  private:
    std::uint32_t device_ = 0;
    std::string driver_;
    int rate_ = 0;
    bool ownsSubsystem_ = false;
    AudioSystem* audio_ = nullptr;
    std::uint64_t queuedTotal_ = 0;
    double minQueued_ = 0.015;  // below this much queued sound ...
    double cushion_ = 0.05;     // ... silence brings the queue up to this
};

}  // namespace engine::desktop
