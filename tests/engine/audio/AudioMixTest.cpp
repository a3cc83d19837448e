/*
 * Runs the audio mixer without real sound hardware and checks the samples and source positions
 * that result. Some tests mix an exact number of frames directly; others advance the world or the
 * audio system and take the output, which is kept only while a device is marked as attached. The
 * later tests compare whole rigs, each with its own world, for exact equality, because a source
 * that nobody hears must advance just as a heard one does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
struct MixFixture : ::testing::Test {
    World world;
    // Initialised from `world`, so it has to be declared after it.
    AudioSystem& audio = AudioSystem::of(world);
    // Turns playOnAwake off and starts playback by hand, so a source begins only once its clip and
    // loop setting are in place.
    AudioSource* source(std::shared_ptr<AudioClip> clip, bool loop = true, bool play = true) {
        Object* o = world.createObject("speaker");
        auto* s = o->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->loop = loop;
        if (play) s->play();
        return s;
    }
    // Returns interleaved stereo, two floats a frame. Mixing also moves the sources on, so
    // successive calls continue where the last one stopped.
    std::vector<float> mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        audio.mix(world, out.data(), frames);
        return out;
    }
};
}  // namespace

TEST_F(MixFixture, AKnownToneMixesAtItsLevelTimesVolumeAndMaster) {
    source(AudioClip::tone("a", 441.0f, 1.0f, 0.5f));  // 100 samples a period at 44.1 kHz
    auto out = mix(4410);
    EXPECT_NEAR(AudioSystem::peak(out), 0.5f, 1e-3f);
    // A sine's rms is its peak over the square root of 2, here about 0.354. The 4410 frames hold
    // 44.1 periods, and the partial one shifts the result slightly.
    EXPECT_NEAR(AudioSystem::rms(out), 0.5f / std::sqrt(2.0f), 2e-3f);

    world.createObject("ears")->addComponent<AudioListener>();
    AudioListener::setVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    auto half = mix(4410);
    EXPECT_NEAR(AudioSystem::rms(half), 0.25f / std::sqrt(2.0f), 2e-3f);
    AudioListener::setVolume(0.0f);
    EXPECT_FLOAT_EQ(AudioSystem::peak(mix(441)), 0.0f);
}

TEST_F(MixFixture, VolumeMutePauseAndTwoSourcesAdd) {
    AudioSource* a = source(AudioClip::tone("a", 441.0f, 1.0f, 0.2f));
    AudioSource* b = source(AudioClip::tone("b", 441.0f, 1.0f, 0.2f));
    EXPECT_NEAR(AudioSystem::peak(mix(441)), 0.4f, 1e-3f);  // in phase: they add
    b->volume = 0.5f;
    // 0.2 + 0.2 * 0.5 = 0.3.
    EXPECT_NEAR(AudioSystem::peak(mix(441)), 0.3f, 1e-3f);
    b->volume = 3.0f;  // volumes above 1 count as 1
    EXPECT_NEAR(AudioSystem::peak(mix(441)), 0.4f, 1e-3f);
    // Both changes silence a source, but a muted one goes on playing while a paused one reports
    // that it is not.
    a->mute = true;
    b->pause();
    EXPECT_FLOAT_EQ(AudioSystem::peak(mix(441)), 0.0f);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    b->unPause();
    // With b running again at full volume, only the system-wide pause can account for the silence.
    audio.paused = true;
    EXPECT_FLOAT_EQ(AudioSystem::peak(mix(441)), 0.0f);
}

TEST_F(MixFixture, OnceStopsAtTheEndLoopGoesOnPitchChangesTheSpeed) {
    AudioSource* once = source(AudioClip::tone("once", 441.0f, 0.1f), false);
    AudioSource* looped = source(AudioClip::tone("loop", 441.0f, 0.1f), true);
    AudioSource* fast = source(AudioClip::tone("fast", 441.0f, 0.1f), false);
    fast->pitch = 2.0f;
    // The clips are 4410 frames long. At pitch 2 these 2205 output frames use up all of `fast`,
    // but only half of `once`.
    mix(2205);  // 0.05 s
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.05f, 1e-3f);
    EXPECT_FALSE(fast->isPlaying());  // twice as fast: done
    // 4505 frames have now been mixed, so `once` has passed its end, and a finished source goes
    // back to time 0.
    mix(2300);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 95.0f / 44100.0f, 1e-4f);  // 4505 frames of a 4410-frame loop
}

TEST_F(MixFixture, FramesMoveSourcesOnTheirRealTimeAndOneShotsEnd) {
    AudioSource* s = source(AudioClip::tone("t", 441.0f, 1.5f), false);
    s->playOneShot(AudioClip::tone("click", 441.0f, 0.05f, 0.1f));
    world.runFrames(30);  // half a second of frames, even with the game paused
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    EXPECT_TRUE(audio.pendingOutput().empty());  // no device: nothing is mixed
    // Scaled game time now stands still; the source must go on by real time regardless.
    Time::setTimeScale(0);
    world.runFrames(30);
    EXPECT_NEAR(s->time(), 1.0f, 0.02f);
    // That makes 91 frames at 60 a second, about 1.517 s, just past the end of the 1.5 s clip.
    world.runFrames(31);
    EXPECT_FALSE(s->isPlaying());

    audio.setDeviceAttached(true);
    s->play();
    world.runFrames(3);
    // Each world frame yields 44100 / 60 = 735 stereo frames, and taking the output empties the
    // buffer.
    EXPECT_EQ(audio.takeOutput().size(), 3u * 735u * 2u);  // kept for the device
    EXPECT_TRUE(audio.pendingOutput().empty());
}

TEST_F(MixFixture, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
    Object* o = world.createObject("zone");
    // Deactivated before the source is added, so playOnAwake cannot start it before the clip name
    // is set.
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>();
    s->clipName = "tone:220:2";
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Only a name was given, so activation must have looked up the clip.
    ASSERT_NE(s->clip, nullptr);
    EXPECT_NEAR(s->clip->length(), 2.0f, 1e-4f);
    o->setActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixFixture, SpatialSourcesFadeWithDistanceAndPanToTheirSide) {
    Object* ears = world.createObject("ears");
    ears->addComponent<AudioListener>();
    AudioSource* s = source(AudioClip::tone("t", 441.0f, 1.0f, 0.5f));
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 10;
    s->maxDistance = 30;
    struct Case {
        float distance, gain;
    } cases[] = {{5, 1.0f}, {20, 0.5f}, {30, 0.0f}, {60, 0.0f}};
    // Full gain up to minDistance, then a straight line to zero at maxDistance: at 20 it is (30 -
    // 20) / (30 - 10) = 0.5.
    for (auto c : cases) EXPECT_NEAR(s->distanceGain(c.distance), c.gain, 1e-5f) << c.distance;
    s->rolloffMode = AudioRolloffMode::Logarithmic;
    // Here the gain is minDistance over distance, 10 / 20.
    EXPECT_NEAR(s->distanceGain(20), 0.5f, 1e-5f);
    s->spatialBlend = 0.5f;
    // Half of the sound ignores distance: 0.5 * 1 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(s->distanceGain(20), 0.75f, 1e-5f);

    s->spatialBlend = 1;
    s->object().transform.localPosition = {15, 0, 0};  // to the right of the listener
    auto out = mix(441);
    float left = 0, right = 0;
    // Even indices hold the left channel and odd ones the right.
    for (std::size_t i = 0; i < out.size(); i += 2) {
        left = std::max(left, std::abs(out[i]));
        right = std::max(right, std::abs(out[i + 1]));
    }
    EXPECT_GT(right, left);
    // The near side keeps the whole distance gain: 0.5 * 10 / 15, about 0.333.
    EXPECT_NEAR(right, 0.5f * 10.0f / 15.0f, 2e-3f);
}

namespace {
// Runs one change from its update, in the middle of the frame.
class MidFrame : public Component {
    ENGINE_COMPONENT(MidFrame)
    std::function<void()> change;
    void update() override {
        // The slot is emptied before the call, so the change runs once even though update comes
        // round every frame.
        if (change) std::exchange(change, nullptr)();
    }
};
}  // namespace

TEST_F(MixFixture, TheMixHearsSourcesFromTheirEnablingAndNeverOnceDestroyed) {
    auto* midFrame = world.createObject("director")->addComponent<MidFrame>();
    AudioSource* later = source(AudioClip::tone("later", 441.0f, 5.0f, 0.5f));
    later->setEnabled(false);
    AudioSource* doomed = source(AudioClip::tone("doomed", 441.0f, 5.0f, 0.5f));
    audio.setDeviceAttached(true);
    world.runFrames(2);
    // The level of `doomed` alone, used below as a ceiling: a destroyed source that still sounded
    // would push a later mix above it.
    const float oneSource = AudioSystem::peak(audio.takeOutput());
    EXPECT_GT(oneSource, 0.4f);

    struct Step {
        const char* name;
        std::function<void()> change;
        bool heard;
    };
    // Each step builds on the state the one before left, so their order matters. The steps call
    // play() themselves because source() turned playOnAwake off; a null change leaves the frame
    // undisturbed.
    std::vector<Step> steps = {
        {"destroyed mid-frame: gone from that frame's mix", [&] { doomed->object().destroy(); }, false},
        {"still gone a frame later", nullptr, false},
        {"enabled mid-frame",
         [&] {
             later->setEnabled(true);
             later->play();
         },
         true},
        {"its object deactivated", [&] { later->object().setActive(false); }, false},
        {"reactivated",
         [&] {
             later->object().setActive(true);
             later->play();
         },
         true},
    };
    for (const auto& step : steps) {
        midFrame->change = step.change;
        world.runFrame();
        // Taking the output each frame limits the level to what this step produced.
        const float level = AudioSystem::peak(audio.takeOutput());
        EXPECT_EQ(level > 0.1f, step.heard) << step.name;
        EXPECT_LT(level, oneSource + 0.01f) << step.name;
    }
    // Only `later` is left; the destroyed source must be off the list too.
    EXPECT_EQ(audio.sources().size(), 1u);
}

TEST_F(MixFixture, TheFirstListenerHearsAndTheNextTakesOverWhenItGoes) {
    auto* first = world.createObject("first")->addComponent<AudioListener>();
    auto* second = world.createObject("second")->addComponent<AudioListener>();
    EXPECT_EQ(AudioListener::main(world), first);
    first->destroy();
    EXPECT_EQ(AudioListener::main(world), second);  // marked: no longer the ears
    world.runFrame();
    // A disabled listener does not count either, and with the first one gone nobody is left to
    // hear.
    second->setEnabled(false);
    EXPECT_EQ(AudioListener::main(world), nullptr);
}

// A silent sound skips its frames, but it must stand where mixing it frame by frame would have put
// it, to the last bit, and end where that would end: else it comes back out of step once heard.
TEST(SilentPlayback, SkippingFramesLeavesThePositionWhereTheFrameByFrameWalkWould) {
    // Clip frames advanced per output frame: pitch 0.73 on a 22050 Hz clip gives 0.365. The cast
    // makes the arithmetic double throughout.
    const auto at = [](float pitch, int clipRate) {  // a step as the mixer makes it at 44.1 kHz
        return [pitch, clipRate](int) { return static_cast<double>(pitch) * clipRate / 44100; };
    };
    struct Case {
        const char* name;
        // Clip length in clip frames; 0 stands for an empty clip.
        double n;
        std::function<double(int block)> step;
        bool looping;
        double start;
    };
    // Several cases make adding a step over and over round differently from one multiplication.
    // Near 4410 neighbouring doubles are 2^-40 apart, so a step of 1 + 2^-41 cannot be added
    // exactly there. Others aim at ends: starting at 3675, a block of 735 lands exactly on 4410.
    const std::vector<Case> cases = {
        {"the clip's own rate, looping", 4410, at(1.0f, 44100), true, 0},
        {"an odd pitch, looping", 4410, at(1.17707f, 44100), true, 17.25},
        {"a pitch that slides every block", 4410,
         [](int k) { return static_cast<double>(0.6f + 0.0173f * static_cast<float>(k % 97)); }, true, 0},
        {"a half-rate clip", 4410, at(0.73f, 22050), true, 0},
        {"steps longer than the clip", 2, at(2.9f, 44100), true, 0},
        {"a clip of another rate (steps that do not sum exactly)", 4410, at(1.0f, 48000), true, 0},
        {"steps a hair too fine to sum exactly", 4410, [](int) { return 1.0 + std::ldexp(1.0, -41); }, true,
         0},
        {"a crawl too fine to sum exactly", 4410, [](int) { return 1e-12; }, true, 4409.5},
        {"held still", 4410, at(0.0f, 44100), true, 100},
        {"once, ending inside a block", 4410, at(1.0f, 44100), false, 0},
        {"once, ending on a block's last frame", 4410, at(1.0f, 44100), false, 3675},
        {"once, at an odd pitch", 4410, at(1.17707f, 44100), false, 0},
        {"once, from its end", 4410, at(1.0f, 44100), false, 4410},
        {"an empty clip", 0, at(1.0f, 44100), true, 0},
    };
    // The sizes include a single frame and an empty block, which must move nothing.
    const int blocks[] = {735, 736, 1, 0, 2000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double skipped = c.start, walked = c.start;
        for (int k = 0; k < 400; ++k) {
            const int frames = blocks[k % 5];
            const double step = c.step(k);
            const bool goesOn = skipPlayback(skipped, c.n, step, c.looping, frames);
            // The walk visits every frame with a callback that does nothing, leaving only its
            // movement to compare.
            ASSERT_EQ(goesOn, walkPlayback(walked, c.n, step, c.looping, frames, [](int, double) {})) << k;
            // Positions are compared only while playback continues; at an end, only the agreement
            // on ending is checked.
            if (!goesOn) break;
            ASSERT_EQ(skipped, walked) << "block " << k;  // the very same double
        }
    }
}

// Sources that are silent (volume 0, muted, beyond a linear fall-off's reach, a one-shot at volume 0)
// leave the mix as the audible source makes it alone, and each keeps the place of a heard twin.
TEST(SilentPlayback, SilentSourcesAddNothingAndMoveOnAsHeardOnesDo) {
    struct Rig {
        World world;
        AudioSystem& audio = AudioSystem::of(world);
        std::vector<AudioSource*> speakers;  // volume 0, muted, out of reach, a one-shot only
        AudioSource* audible = nullptr;

        AudioSource* add(std::shared_ptr<AudioClip> clip, bool loop, float pitch) {
            auto* s = world.createObject("speaker")->addComponent<AudioSource>();
            s->playOnAwake = false;
            s->clip = std::move(clip);
            s->loop = loop;
            s->pitch = pitch;
            // A source without a clip is not started, so the fourth speaker sounds through its
            // one-shot alone.
            if (s->clip) s->play();
            return s;
        }
        // The audible source, and the speakers silent or heard, as asked.
        enum Speakers { none, silenced, heard };
        Rig(bool withAudible, Speakers kind) {
            // Output is kept only with a device attached, and the comparisons below need it.
            audio.setDeviceAttached(true);
            world.createObject("ears")->addComponent<AudioListener>();
            if (withAudible) audible = add(AudioClip::tone("hum", 220.0f, 0.5f, 0.4f), true, 1.1f);
            if (kind == none) return;
            const bool silent = kind == silenced;
            AudioSource* quiet = add(AudioClip::tone("quiet", 330.0f, 0.1f), true, 1.17707f);
            quiet->volume = silent ? 0.0f : 0.5f;
            AudioSource* muted = add(AudioClip::tone("muted", 440.0f, 0.6f), false, 0.83f);
            muted->mute = silent;
            AudioSource* far = add(AudioClip::noise("far", 0.7f), true, 1.3f);
            far->spatialBlend = 1;
            far->rolloffMode = AudioRolloffMode::Linear;
            // The source stands 60 away: beyond a reach of 30 it is silent, within one of 1000 it
            // is heard.
            far->maxDistance = silent ? 30.0f : 1000.0f;
            far->object().transform.localPosition = {60, 0, 0};
            AudioSource* shot = add(nullptr, false, 0.9f);
            shot->playOneShot(AudioClip::tone("click", 880.0f, 0.3f), silent ? 0.0f : 1.0f);
            // The test below picks speakers by this order: 0 changes pitch, 1 is the muted one, 3
            // the one-shot.
            speakers = {quiet, muted, far, shot};
        }
    };
    // `quiet` has the audible hum and silent speakers, `heard` only audible speakers, `alone` only
    // the hum. Output is compared between quiet and alone, positions between quiet and heard.
    Rig quiet(true, Rig::silenced), heard(false, Rig::heard), alone(true, Rig::none);

    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        // 1/59.7 s is about 738.7 samples and 0.001 s is 44.1, so neither step is a whole number
        // of samples.
        const double seconds = k % 3 == 2 ? 0.001 : 1.0 / 59.7;  // uneven shares of samples
        for (Rig* r : {&quiet, &heard, &alone}) {
            // The rig without speakers is skipped; the other two get the same pitch, or their
            // positions would part.
            if (!r->speakers.empty()) r->speakers[0]->pitch = 1.0f + 0.013f * static_cast<float>(k % 11);
            r->audio.step(r->world, seconds);
        }
        // Exact equality: a silent source may not alter even the last bit of a sample.
        ASSERT_EQ(quiet.audio.takeOutput(), alone.audio.takeOutput());
        // Discarded, so that the output does not pile up over the steps.
        heard.audio.takeOutput();
        for (std::size_t i = 0; i < quiet.speakers.size(); ++i) {
            ASSERT_EQ(quiet.speakers[i]->isSounding(), heard.speakers[i]->isSounding()) << i;
            ASSERT_EQ(quiet.speakers[i]->position(), heard.speakers[i]->position()) << i;
        }
    }
    // The steps add up to about 1.16 s. The muted clip lasts 0.6 / 0.83, about 0.72 s, and the
    // one-shot 0.3 / 0.9, about 0.33 s.
    EXPECT_FALSE(quiet.speakers[1]->isPlaying()) << "the muted one played to its end";
    EXPECT_FALSE(quiet.speakers[3]->isSounding()) << "the one-shot ended";
    EXPECT_TRUE(quiet.speakers[0]->isPlaying());
}

// Nobody hears the mix (no device, or the master volume at 0): no sample is made, yet every source,
// its one-shots and its end move exactly as a heard twin's, so a device attached or the volume
// raised later hears the very same output.
TEST(SilentPlayback, AMixNobodyHearsMovesSourcesAsAHeardOneAndHearsTheSameLater) {
    struct Rig {
        World world;
        AudioSystem& audio = AudioSystem::of(world);
        std::vector<AudioSource*> speakers;
        explicit Rig(bool device) {
            audio.setDeviceAttached(device);
            world.createObject("ears")->addComponent<AudioListener>();
            const float pitches[] = {1.0f, 1.17707f, 0.83f};
            for (int i = 0; i < 3; ++i) {
                auto* s = world.createObject("speaker")->addComponent<AudioSource>();
                s->playOnAwake = false;
                s->clip =
                    AudioClip::tone("t", 220.0f + 110.0f * static_cast<float>(i), 0.4f + 0.3f * i, 0.3f);
                // The third clip is 1.0 s long and at pitch 0.83 lasts about 1.2 s, so it ends
                // within the 90 frames, or 1.5 s, run below.
                s->loop = i != 2;  // the last one ends on the way
                s->pitch = pitches[i];
                // Blends of 0, 0.5 and 1 cover flat, mixed and fully spatial sources.
                s->spatialBlend = static_cast<float>(i) * 0.5f;
                s->object().transform.localPosition = {10.0f * static_cast<float>(i), 0, 0};
                s->play();
                speakers.push_back(s);
            }
            speakers[0]->playOneShot(AudioClip::tone("click", 880.0f, 0.3f), 0.7f);
        }
        // The fatal assertions need a void function, and they leave only this function, not the
        // calling test.
        void expectSameAs(Rig& other) {
            for (std::size_t i = 0; i < speakers.size(); ++i) {
                ASSERT_EQ(speakers[i]->isSounding(), other.speakers[i]->isSounding()) << i;
                ASSERT_EQ(speakers[i]->position(), other.speakers[i]->position()) << i;
            }
        }
    };
    struct Case {
        const char* name;
        bool device;   // the silent rig's device until the switch
        float volume;  // its master volume until the switch
    };
    const Case cases[] = {{"no device, then one attached", false, 1.0f},
                          {"master volume 0, then raised", true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rigs are built alike apart from the device, so any difference in position comes
        // from how unheard sources are moved.
        Rig silent(c.device), heard(true);
        silent.audio.masterVolume = c.volume;
        for (int k = 0; k < 90; ++k) {
            silent.world.runFrame();
            heard.world.runFrame();
            // Holds for an empty buffer, as without a device, and for one of zeros alike.
            EXPECT_FLOAT_EQ(AudioSystem::peak(silent.audio.takeOutput()), 0.0f) << k;
            // Proves that the twin really was audible, and empties its output so both start level
            // after the switch.
            EXPECT_GT(AudioSystem::peak(heard.audio.takeOutput()), 0.0f) << k;
            silent.expectSameAs(heard);
        }
        EXPECT_FALSE(silent.speakers[2]->isPlaying()) << "the one that does not loop ended unheard";
        // Sets both conditions whichever case is running; one of them already holds in each.
        silent.audio.setDeviceAttached(true);
        silent.audio.masterVolume = 1.0f;
        for (int k = 0; k < 5; ++k) {
            silent.world.runFrame();
            heard.world.runFrame();
            // One-shots, loops and spatial gain all feed these samples, so equal output shows that
            // the silent stretch left no trace.
            ASSERT_EQ(silent.audio.takeOutput(), heard.audio.takeOutput()) << k;
        }
    }
}
