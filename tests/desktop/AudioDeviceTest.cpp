// The SDL audio device on the dummy driver: it opens without a sound card and takes the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/desktop/SdlAudioDevice.h"

using namespace engine;

TEST(SdlAudioDeviceTest, OpensOnTheDummyDriverAndQueuesAToneAtItsLevel) {
    // SDL reads this variable when its audio starts, so it must be set before the device opens.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    AudioSystem& audio = AudioSystem::of(world);
    auto* source = world.createObject("tone")->addComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = AudioClip::tone("a", 441.0f, 2.0f, 0.5f);
    source->loop = true;
    source->volume = 0.5f;
    source->play();

    desktop::SdlAudioDevice device;
    ASSERT_TRUE(device.open(audio));
    EXPECT_EQ(device.driver(), "dummy");
    EXPECT_TRUE(audio.deviceAttached());
    for (int i = 0; i < 6; ++i) {
        world.runFrame();
        // The pending mix is measured before pump hands it to the device.
        std::vector<float> mixed = audio.pendingOutput();
        ASSERT_FALSE(mixed.empty());
        // Clip amplitude 0.5 times source volume 0.5 gives a peak of 0.25; a sine's RMS is its
        // peak over the square root of 2, about 0.177.
        EXPECT_NEAR(AudioSystem::rms(mixed), 0.25f / std::sqrt(2.0f), 0.01f);
        EXPECT_NEAR(AudioSystem::peak(mixed), 0.25f, 0.005f);
        device.pump(audio);
    }
    // At 735 frames per 1/60 s step, six pumps must have queued more than 3675 frames in total.
    EXPECT_GT(device.queuedTotalFrames(), 5u * 735u);
    EXPECT_LE(device.queuedSeconds(), 0.2 + 1e-6);
    device.close();
    EXPECT_FALSE(audio.deviceAttached());
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioDeviceTest, AStalledDeviceQueueIsCappedAtTheLatency) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    AudioSystem& audio = AudioSystem::of(world);
    desktop::SdlAudioDevice device;
    ASSERT_TRUE(device.open(audio));
    device.setPaused(true);  // nothing is played: the queue only grows
    for (int i = 0; i < 60; ++i) {
        // The mixer is stepped directly, without running world frames; 60 steps of 1/60 s offer
        // one second of sound, ten times the 0.1 s limit passed to pump.
        audio.step(world, 1.0 / 60.0);
        device.pump(audio, 0.1);
    }
    EXPECT_LE(device.queuedSeconds(), 0.1 + 1e-6);
    unsetenv("SDL_AUDIODRIVER");
}
