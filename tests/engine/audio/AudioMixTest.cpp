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
    AudioSystem& audio = AudioSystem::of(world);
    AudioSource* source(std::shared_ptr<AudioClip> clip, bool loop = true, bool play = true) {
        Object* o = world.createObject("speaker");
        auto* s = o->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->loop = loop;
        if (play) s->play();
        return s;
    }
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
    EXPECT_NEAR(AudioSystem::peak(mix(441)), 0.3f, 1e-3f);
    b->volume = 3.0f;  // volumes above 1 count as 1
    EXPECT_NEAR(AudioSystem::peak(mix(441)), 0.4f, 1e-3f);
    a->mute = true;
    b->pause();
    EXPECT_FLOAT_EQ(AudioSystem::peak(mix(441)), 0.0f);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    b->unPause();
    audio.paused = true;
    EXPECT_FLOAT_EQ(AudioSystem::peak(mix(441)), 0.0f);
}

TEST_F(MixFixture, OnceStopsAtTheEndLoopGoesOnPitchChangesTheSpeed) {
    AudioSource* once = source(AudioClip::tone("once", 441.0f, 0.1f), false);
    AudioSource* looped = source(AudioClip::tone("loop", 441.0f, 0.1f), true);
    AudioSource* fast = source(AudioClip::tone("fast", 441.0f, 0.1f), false);
    fast->pitch = 2.0f;
    mix(2205);  // 0.05 s
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.05f, 1e-3f);
    EXPECT_FALSE(fast->isPlaying());  // twice as fast: done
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
    EXPECT_EQ(audio.pendingOutput().size(), 735u * 2u);  // the last frame's share
    Time::setTimeScale(0);
    world.runFrames(30);
    EXPECT_NEAR(s->time(), 1.0f, 0.02f);
    world.runFrames(31);
    EXPECT_FALSE(s->isPlaying());

    audio.setDeviceAttached(true);
    s->play();
    world.runFrames(3);
    EXPECT_EQ(audio.takeOutput().size(), 3u * 735u * 2u);  // kept for the device
    EXPECT_TRUE(audio.pendingOutput().empty());
}

TEST_F(MixFixture, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
    Object* o = world.createObject("zone");
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>();
    s->clipName = "tone:220:2";
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());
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
    for (auto c : cases) EXPECT_NEAR(s->distanceGain(c.distance), c.gain, 1e-5f) << c.distance;
    s->rolloffMode = AudioRolloffMode::Logarithmic;
    EXPECT_NEAR(s->distanceGain(20), 0.5f, 1e-5f);
    s->spatialBlend = 0.5f;
    EXPECT_NEAR(s->distanceGain(20), 0.75f, 1e-5f);

    s->spatialBlend = 1;
    s->object().transform.localPosition = {15, 0, 0};  // to the right of the listener
    auto out = mix(441);
    float left = 0, right = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        left = std::max(left, std::abs(out[i]));
        right = std::max(right, std::abs(out[i + 1]));
    }
    EXPECT_GT(right, left);
    EXPECT_NEAR(right, 0.5f * 10.0f / 15.0f, 2e-3f);
}

namespace {
// Runs one change from its update, in the middle of the frame.
class MidFrame : public Component {
    ENGINE_COMPONENT(MidFrame)
    std::function<void()> change;
    void update() override {
        if (change) std::exchange(change, nullptr)();
    }
};
}  // namespace

TEST_F(MixFixture, TheMixHearsSourcesFromTheirEnablingAndNeverOnceDestroyed) {
    auto* midFrame = world.createObject("director")->addComponent<MidFrame>();
    AudioSource* later = source(AudioClip::tone("later", 441.0f, 5.0f, 0.5f));
    later->setEnabled(false);
    AudioSource* doomed = source(AudioClip::tone("doomed", 441.0f, 5.0f, 0.5f));
    world.runFrames(2);
    const float oneSource = AudioSystem::peak(audio.pendingOutput());
    EXPECT_GT(oneSource, 0.4f);

    struct Step {
        const char* name;
        std::function<void()> change;
        bool heard;
    };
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
        EXPECT_EQ(AudioSystem::peak(audio.pendingOutput()) > 0.1f, step.heard) << step.name;
        EXPECT_LT(AudioSystem::peak(audio.pendingOutput()), oneSource + 0.01f) << step.name;
    }
    EXPECT_EQ(audio.sources().size(), 1u);
}

TEST_F(MixFixture, TheFirstListenerHearsAndTheNextTakesOverWhenItGoes) {
    auto* first = world.createObject("first")->addComponent<AudioListener>();
    auto* second = world.createObject("second")->addComponent<AudioListener>();
    EXPECT_EQ(AudioListener::main(world), first);
    first->destroy();
    EXPECT_EQ(AudioListener::main(world), second);  // marked: no longer the ears
    world.runFrame();
    second->setEnabled(false);
    EXPECT_EQ(AudioListener::main(world), nullptr);
}
