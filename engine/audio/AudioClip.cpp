/*
 * Makes sound clips of interleaved float samples from waveforms, noise or WAV bytes, and writes
 * clips back as 16-bit WAV. The makers work out the sample count first, size the buffer once and
 * then fill it. WAV input is walked chunk by chunk and its format checked before a clip is made; a
 * failure gives nullptr and, if asked for, a message. sampleAt reads a finished clip at a
 * fractional position.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
constexpr double kTwoPi = 6.283185307179586;

// Little-endian. The top byte is widened first, since shifting it as an int could run into the
// sign bit. The bytes 44 AC 00 00 give 0xAC44 = 44100.
std::uint32_t u32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::shared_ptr<AudioClip> failWith(std::string* error, const std::string& name, const std::string& what) {
    if (error) *error = "sound \"" + name + "\": " + what;
    return nullptr;
}
}  // namespace

// Interpolates linearly: frame 2.25 gives the value a quarter of the way from frame 2 to frame 3.
// Outside the clip the result is silence. A channel the clip lacks falls back to the nearest one,
// so channel 1 of a mono clip reads channel 0.
float AudioClip::sampleAt(double frame, int channel, bool wrap) const {
    const int n = frames();
    if (n == 0 || frame < 0) return 0.0f;
    channel = std::clamp(channel, 0, channels - 1);
    int i0 = static_cast<int>(frame);
    if (i0 >= n) return 0.0f;
    float t = static_cast<float>(frame - i0);
    int i1 = i0 + 1;
    float a = samples[static_cast<std::size_t>(i0 * channels + channel)];
    // The last frame has no neighbour: with wrap it blends towards the first frame, so a loop has
    // no jump at the seam; otherwise the last value is held.
    float b = i1 < n ? samples[static_cast<std::size_t>(i1 * channels + channel)]
                     : (wrap ? samples[static_cast<std::size_t>(channel)] : a);
    return a + (b - a) * t;
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string n, float frequency, float seconds, float amplitude,
                                           Waveform w, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(n);
    clip->sampleRate = rate;
    clip->channels = 1;
    // A negative length gives an empty clip; 0.5 seconds at rate 44100 gives 22050 samples.
    std::size_t count =
        static_cast<std::size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * rate)));
    clip->samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Position within the period, taken from i afresh so that rounding errors do not pile up.
        // At frequency 100 and rate 1000, sample 12 gives 1.2 and so phase 0.2.
        double phase = std::fmod(static_cast<double>(frequency) * static_cast<double>(i) / rate, 1.0);
        double v = 0;
        switch (w) {
            case Waveform::sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Waveform::square:
                v = phase < 0.5 ? 1.0 : -1.0;
                break;
            case Waveform::triangle:
                // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back; phase 0.25 gives 0.
                v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
                break;
            case Waveform::sawtooth:
                v = 2.0 * phase - 1.0;
                break;
        }
        clip->samples[i] = static_cast<float>(v) * amplitude;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::noise(std::string n, float seconds, float amplitude, std::uint32_t seed,
                                            int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(n);
    clip->sampleRate = rate;
    std::size_t count =
        static_cast<std::size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * rate)));
    clip->samples.resize(count);
    // These shifts and xors turn zero into zero for good, so seed 0 is taken as 1. The same seed
    // gives the same noise each time.
    std::uint32_t s = seed ? seed : 1;
    for (float& v : clip->samples) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        v = (static_cast<float>(s) / 4294967295.0f * 2.0f - 1.0f) * amplitude;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(const std::vector<std::uint8_t>& b, std::string n,
                                              std::string* error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return failWith(error, n, "not a RIFF WAVE file");
    int format = -1, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // Each chunk is a 4-byte tag, a 4-byte size and a body. Other chunks are stepped over, and
    // format and data may come in either order, so the data is only noted here and decoded after
    // the loop.
    while (pos + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + pos;
        std::uint32_t size = u32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t available = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fixed fields end 24 bytes after the chunk start, so a 16-byte body must be
            // present before they are read.
            if (size < 16 || size > available) return failWith(error, n, "its format chunk is cut short");
            format = u16(chunk + 8);
            channels = u16(chunk + 10);
            rate = u32(chunk + 12);
            bits = u16(chunk + 22);
            if (format == 0xFFFE && size >= 40) format = u16(chunk + 32);  // extensible: the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = std::min<std::size_t>(size, available);  // a cut data chunk keeps what is there
        }
        if (size > available) break;
        // Bodies are padded to an even length: a size of 5 moves on by 6.
        pos = body + size + (size & 1);
    }
    if (format < 0) return failWith(error, n, "it has no format chunk");
    if (!data) return failWith(error, n, "it has no data chunk");
    if (channels < 1 || channels > 2) return failWith(error, n, "only one or two channels are supported");
    if (rate < 1000 || rate > 384000)
        return failWith(error, n, "the sample rate " + std::to_string(rate) + " is not supported");
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt)
        return failWith(
            error, n,
            "format " + std::to_string(format) + " with " + std::to_string(bits) + " bits is not supported");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(n);
    clip->sampleRate = static_cast<int>(rate);
    clip->channels = channels;
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept.
    const std::size_t count =
        dataSize / width / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    clip->samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * width;
        float v = 0;
        if (flt) {
            std::uint32_t raw = u32(p);
            std::memcpy(&v, &raw, 4);
            // Has to come before the clamp, because std::clamp lets NaN through.
            if (!std::isfinite(v)) v = 0;
            v = std::clamp(v, -1.0f, 1.0f);
        } else if (bits == 8) {
            v = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of a 32-bit value, and the shift back brings the
            // sign down: FF FF FF becomes -1, not 16777215.
            std::int32_t s = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) |
                                                       (static_cast<std::uint32_t>(p[2]) << 24)) >>
                             8;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u32(p))) / 2147483648.0);
        }
        clip->samples[i] = v;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failWith(error, path, "the file cannot be opened");
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string base = path.substr(path.find_last_of('/') + 1);
    if (auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
    return fromWav(bytes, base, error);
}

std::vector<std::uint8_t> AudioClip::toWav() const {
    std::vector<std::uint8_t> out;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    putTag(out, "RIFF");
    // The RIFF size leaves out the tag and itself: 4 bytes for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamped first, so values beyond 1 do not wrap in the 16-bit cast. 1.0 is written as
        // 32767 and fromWav divides by 32768, so it comes back as about 0.99997.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

}  // namespace engine
