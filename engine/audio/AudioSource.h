#pragma once
// A sound source: plays a clip (once or looping) at a volume and pitch; optionally placed in 3D.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

namespace engine {

ENGINE_ENUM(AudioRolloffMode, Logarithmic = 0, Linear = 1);

// A playback position (in frames of a clip of `n` frames) through `frames` output frames of mixing:
// before each frame a position at or past the end wraps into the clip when `looping` or ends the
// clip; `each(i, pos)` then mixes frame i from there, and the position moves `step` on. False once
// the clip ended without looping.
template <class Each>
bool walkPlayback(double& pos, double n, double step, bool looping, int frames, Each&& each) {
    for (int i = 0; i < frames; ++i) {
        if (pos >= n) {
            if (!looping || n <= 0) return false;
            pos = std::fmod(pos, n);
        }
        each(i, pos);
        pos += step;
    }
    return !(pos >= n && !looping);
}
// The same walk for a silent sound, without visiting the frames where that gives the very same
// position (most of the time: the sums are exact), else frame by frame.
bool skipPlayback(double& pos, double n, double step, bool looping, int frames);

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
  public:
    std::shared_ptr<AudioClip> clip;
    // The clip by name for content (see AudioClipLibrary); taken when the source wakes without a clip.
    std::string clipName;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback speed; 0 holds the sound where it is
    bool loop = false;
    bool playOnAwake = true;  // starts whenever its object becomes active
    bool mute = false;
    float spatialBlend = 0.0f;  // 0: heard the same everywhere, 1: fully placed in 3D
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float panStereo = 0.0f;  // -1 left to 1 right

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return playing_ && !paused_; }
    // Playing, or with a one-shot still going: something to mix.
    bool isSounding() const { return isPlaying() || !shots_.empty(); }
    // Plays a clip once on top of whatever this source plays (not stopped by stop()).
    void playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1.0f);

    // The playback position in seconds, and in frames of the clip.
    float time() const;
    double position() const { return position_; }
    void setTime(float seconds);

    // The gain for a listener at this distance (1 when the source is not placed in 3D).
    float distanceGain(float distance) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    template <class V>
    void fields(V& v) {
        v("clip", clipName);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
        v("spatialBlend", spatialBlend);
        v("rolloffMode", rolloffMode);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("panStereo", panStereo);
    }

    // Mixing (AudioSystem): adds `frames` stereo frames at `rate` with the given gain and pan,
    // and moves the playback on; a clip that ends without looping stops the source.
    void mixInto(float* out, int frames, int rate, float gain, float pan);
    // The same move on for a mix nobody hears: no sample is read or written.
    void advance(int frames, int rate) { mixInto(nullptr, frames, rate, 0.0f, 0.0f); }

  private:
    struct Shot {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        float volume = 1;
    };
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;  // in frames of the clip
    std::vector<Shot> shots_;
};

}  // namespace engine
