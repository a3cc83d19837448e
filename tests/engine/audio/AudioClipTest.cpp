/*
 * Checks decoding and encoding of WAV data and the lookup of clips by generated name or file name.
 * A small header writer builds byte streams by hand, so decoding is tested against known samples
 * and not just against the encoder. Bad input must give null and a reason, in an error string when
 * decoding directly and in the log when loading through the library. The library test works on
 * files it writes to a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Builds the 44 bytes that precede the samples in a plain WAV file. The caller appends the samples
// and must supply `dataBytes` of them for the sizes to agree.
std::vector<std::uint8_t> wavHeader(int format, int channels, int rate, int bits, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> b;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // RIFF numbers are stored lowest byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the
    // samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame. Stereo 16-bit at 8000 Hz gives 32000 and 4; dividing
    // by 8 last keeps the 4-bit case from losing its rate.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(dataBytes);
    return b;
}
}  // namespace

TEST(AudioClipTest, WavRoundTripKeepsRateChannelsAndSamples) {
    auto tone = AudioClip::tone("t", 1000.0f, 0.01f, 0.8f, Waveform::square, 22050);
    auto back = AudioClip::fromWav(tone->toWav(), "t");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 1);
    ASSERT_EQ(back->frames(), tone->frames());
    // The tolerance leaves room for rounding to 16-bit samples, whose step is about 0.00003.
    for (int i = 0; i < tone->frames(); ++i) EXPECT_NEAR(back->samples[i], tone->samples[i], 1e-4f);
}

TEST(AudioClipTest, WavSampleFormatsDecodeToTheSameLevel) {
    // One stereo frame at half level in every format: left +0.5, right -0.5.
    struct Case {
        const char* name;
        int format, bits;
        // 8-bit samples are unsigned around 128, so 192 is 64/128 = 0.5. Wider integers are
        // signed, low byte first, so 00 40 is 16384/32768 = 0.5. Format 3 is IEEE float, where
        // 0x3F000000 is 0.5.
        std::vector<std::uint8_t> frame;
    } cases[] = {
        {"8-bit", 1, 8, {192, 64}},
        {"16-bit", 1, 16, {0x00, 0x40, 0x00, 0xC0}},
        {"24-bit", 1, 24, {0, 0, 0x40, 0, 0, 0xC0}},
        {"32-bit", 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}},
        {"float", 3, 32, {0, 0, 0, 0x3F, 0, 0, 0, 0xBF}},
    };
    for (const Case& c : cases) {
        auto bytes = wavHeader(c.format, 2, 8000, c.bits, static_cast<std::uint32_t>(c.frame.size()));
        bytes.insert(bytes.end(), c.frame.begin(), c.frame.end());
        std::string error;
        auto clip = AudioClip::fromWav(bytes, c.name, &error);
        ASSERT_NE(clip, nullptr) << c.name << ": " << error;
        ASSERT_EQ(clip->frames(), 1) << c.name;
        EXPECT_NEAR(clip->samples[0], 0.5f, 1e-6f) << c.name;
        EXPECT_NEAR(clip->samples[1], -0.5f, 1e-6f) << c.name;
    }
}

TEST(AudioClipTest, BrokenWavFilesAreRejectedWithAReason) {
    auto good = AudioClip::tone("t", 440, 0.01f)->toWav();
    // The RIFF header takes 12 bytes and the format chunk 24, so 36 bytes stop just before the
    // data chunk.
    auto noData = std::vector<std::uint8_t>(good.begin(), good.begin() + 36);
    auto sixChannels = wavHeader(1, 6, 8000, 16, 12);
    // The announced 12 bytes, one frame of six 16-bit samples, are really there, so the channel
    // count is the only thing left to object to.
    sixChannels.resize(sixChannels.size() + 12);
    auto adpcm = wavHeader(2, 1, 8000, 4, 4);
    adpcm.resize(adpcm.size() + 4);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"no data", noData, "no data chunk"},
        {"six channels", sixChannels, "channels"},
        {"adpcm", adpcm, "not supported"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::fromWav(c.bytes, c.name, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // A data chunk cut short keeps the whole frames that are there.
    good.resize(good.size() - 3);
    auto cut = AudioClip::fromWav(good, "cut");
    ASSERT_NE(cut, nullptr);
    // 0.01 s at 44100 Hz is 441 frames of 2 bytes, 882 in all. Losing 3 leaves 879, which is 439
    // whole frames and one spare byte.
    EXPECT_EQ(cut->frames(), 441 - 2);
}

TEST(AudioClipLibraryTest, GeneratedNamesFilesAndMisses) {
    World world;
    AudioClipLibrary& lib = AudioClipLibrary::of(world);
    // The parts after "tone" are frequency, seconds, waveform and level.
    auto tone = lib.load("tone:220:0.5:square:0.25");
    ASSERT_NE(tone, nullptr);
    EXPECT_NEAR(tone->length(), 0.5f, 1e-4f);
    EXPECT_NEAR(*std::max_element(tone->samples.begin(), tone->samples.end()), 0.25f, 1e-6f);
    EXPECT_EQ(lib.load("tone:220:0.5:square:0.25"), tone);  // cached
    // A negative frequency and an unknown waveform must give null, while trailing parts may be
    // left out, as "noise:0.2" shows.
    EXPECT_EQ(AudioClipLibrary::generate("tone:-3"), nullptr);
    EXPECT_EQ(AudioClipLibrary::generate("tone:440:1:wobble"), nullptr);
    EXPECT_NE(AudioClipLibrary::generate("noise:0.2"), nullptr);

    auto dir = std::filesystem::temp_directory_path() / "velmora_audio_lib_test";
    std::filesystem::create_directories(dir);
    {
        auto bytes = AudioClip::tone("x", 300, 0.25f)->toWav();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the library looks for it.
        std::ofstream(dir / "Bridge_Sound.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir / "broken.wav") << "not a sound";
    }
    lib.addSearchFolder(dir.string());
    auto bridge = lib.load("Bridge_Sound");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->name, "Bridge_Sound");
    EXPECT_NEAR(bridge->length(), 0.25f, 1e-4f);
    // The two misses differ: "broken" finds a file that does not decode, while the other name
    // finds no file, and the log must tell them apart.
    LogCapture log;
    EXPECT_EQ(lib.load("broken"), nullptr);
    EXPECT_EQ(lib.load("tunnelSound_1"), nullptr);
    EXPECT_TRUE(log.contains("not a RIFF WAVE"));
    EXPECT_TRUE(log.contains("\"tunnelSound_1\" not found"));
    std::filesystem::remove_all(dir);
}
