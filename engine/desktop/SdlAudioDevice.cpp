/*
 * Feeds the mixer's stereo float samples to an SDL output queue. Opening tries a real driver, then
 * the dummy one, tells the AudioSystem the rate that was granted and starts playback; pumping then
 * holds the queue between a small cushion and a latency limit. Closing also runs from the
 * destructor and calls back into the AudioSystem, which must still exist then.
 */
#include "engine/desktop/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine::desktop {
namespace {
// Only the frequency may differ from the request. SDL converts format and channels itself, so the
// code below can count on two floats per frame and takes the rate from `have`.
SDL_AudioDeviceID openDevice(SDL_AudioSpec& have) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
}
// Whether a sound card or a sound server may be there; without either, trying the real drivers
// only fills the terminal with their complaints.
bool soundMayBeThere() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return std::getenv("PULSE_SERVER") != nullptr;
}
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open(AudioSystem& audio) {
    // A device that is already open is given up first, which also detaches the AudioSystem it was
    // fed from.
    close();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = 0;
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    if (((chosen && *chosen) || soundMayBeThere()) && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        id = openDevice(have);
        // Without this the real driver would stay initialised and the dummy driver chosen below
        // would not be loaded.
        if (id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (id == 0) {
        // No sound card (or no sound server): the dummy driver takes the sound and plays nothing.
        log::debug(std::string("audio: no device (") + SDL_GetError() + "), using the dummy driver");
        // Override priority makes this hint win over an SDL_AUDIODRIVER set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::warning(std::string("audio: the dummy driver fails too: ") + SDL_GetError());
            return false;
        }
        id = openDevice(have);
        if (id == 0) {
            log::warning(std::string("audio: the dummy driver fails too: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    ownsSubsystem_ = true;
    device_ = id;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    rate_ = have.freq;
    audio.setSampleRate(rate_);
    audio.setDeviceAttached(true);
    audio_ = &audio;
    SDL_PauseAudioDevice(device_, 0);
    log::debug("audio: " + driver_ + " at " + std::to_string(rate_) + " Hz");
    return true;
}

void SdlAudioDevice::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (audio_) {
        audio_->setDeviceAttached(false);
        audio_ = nullptr;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

void SdlAudioDevice::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

double SdlAudioDevice::queuedSeconds() const {
    if (!device_ || rate_ <= 0) return 0;
    // A frame is two floats, 8 bytes: 70560 queued bytes at 44100 Hz are 8820 frames, or 0.2 s.
    return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (sizeof(float) * 2) / rate_;
}

void SdlAudioDevice::pump(AudioSystem& audio, double maxLatency) {
    std::vector<float> out = audio.takeOutput();
    if (!device_ || out.empty()) return;
    // A queue that ran (nearly) dry is topped up with a little silence first, so that the device
    // does not starve again at the next frame's jitter.
    double queued = queuedSeconds();
    if (queued < minQueued_) {
        // Truncating to whole frames before doubling keeps left and right paired: an empty queue
        // at 44100 Hz gets 2205 frames, 4410 floats.
        std::vector<float> silence(static_cast<std::size_t>((cushion_ - queued) * rate_) * 2, 0.0f);
        if (!silence.empty())
            SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
    }
    // Measured again because the silence just queued counts towards the latency too. With 0.05 s
    // queued and a limit of 0.2 s, about 0.15 s fits and the rest is cut from the end.
    double room = maxLatency - queuedSeconds();
    if (room <= 0) return;
    std::size_t maxValues = static_cast<std::size_t>(room * rate_) * 2;
    if (out.size() > maxValues) out.resize(maxValues);
    if (out.empty()) return;
    if (SDL_QueueAudio(device_, out.data(), static_cast<Uint32>(out.size() * sizeof(float))) == 0)
        queuedTotal_ += out.size() / 2;
}

}  // namespace engine::desktop
