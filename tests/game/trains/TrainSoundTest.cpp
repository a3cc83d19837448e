// The train and coach sounds: engine, brake, clatter and layer values, the switch-end names, the
// nearest coaches, the zone loops, and what the mix hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"
#include "game/core/GameData.h"
#include "game/presentation/TrainSoundHook.h"
#include "game/track/SoundObjectData.h"
#include "game/trains/CompartmentSoundManager.h"
#include "game/trains/SoundData.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainSoundManager.h"
#include "tests/game/trains/TrainTestSupport.h"

namespace {

// brakeSetting is checked against a straight ramp over the sound speed s. With t = (s - 0.01) /
// 0.99, the volume is braking * (0.01 + 0.34 * t) and the pitch 0.7 + 0.1 * t. At s 0.505, t is
// 0.5, so half braking gives 0.5 * 0.18 = 0.09 at pitch 0.75. The ramp is not capped at s 1: the
// last row has t just above 2 and expects about 0.139 at pitch 0.9.
TEST(TrainSoundValues, BrakeSquealFollowsSpeedAndLever) {
    struct Case {
        float s, braking, volume, pitch;
        bool moving;
    };
    for (const Case& c : std::vector<Case>{
             {0.0f, 1.0f, 0.0f, 0.0f, false},
             {0.01f, 1.0f, 0.0f, 0.0f, false},  // at a standstill: silent
             {1.0f, 1.0f, 0.35f, 0.8f, true},
             {0.505f, 0.5f, 0.5f * (0.01f + 0.5f * 0.34f), 0.75f, true},
             {2.0f, 0.2f, 0.2f * (0.01f + (1.99f / 0.99f) * 0.34f), 0.7f + 0.1f * 1.99f / 0.99f, true}}) {
        const auto b = TrainSoundManager::brakeSetting(c.s, c.braking);
        EXPECT_EQ(b.moving, c.moving) << c.s;
        EXPECT_NEAR(b.volume, c.volume, 1e-5f) << c.s;
        // The still rows hold 0 only as a filler for the pitch, so it is compared for a moving
        // train alone.
        if (c.moving) {
            EXPECT_NEAR(b.pitch, c.pitch, 1e-5f) << c.s;
        }
    }
}

// The band, and with it the clip index, is chosen by v, while s sets the pitch. A sound of -1
// means no clatter. The rows pin both sides of the edges: 6.0 still belongs to the first band,
// 6.05 falls in a gap, and 6.1 opens the second band, which shares clip 0 but has its own pitch
// formula. For v 18 and s 0.3 the pitch is 0.5 + 0.5 * 12.7 / 8, about 1.294.
TEST(TrainSoundValues, ClatterBands) {
    struct Case {
        float v, s;
        int sound;
        float pitch;
    };
    for (const Case& c : std::vector<Case>{
             {1.0f, 0.0f, -1, 0.0f},
             {2.0f, 0.05f, -1, 0.0f},  // exactly 2
             {2.5f, 0.05f, 0, 0.8f + 0.5f * std::fabs((0.05f - 0.1f) / 4.9f)},
             {6.0f, 0.1f, 0, 0.8f},
             {6.05f, 0.1f, -1, 0.0f},  // between the bands
             {6.1f, 0.1f, 0, 1.0f + 0.5f * std::fabs((0.1f - 5.0f) / 8.0f)},
             {14.05f, 0.2f, -1, 0.0f},
             {18.0f, 0.3f, 1, 0.5f + 0.5f * std::fabs((0.3f - 13.0f) / 8.0f)},
             {22.05f, 0.4f, -1, 0.0f},
             {40.0f, 0.5f, 2, 0.4f + 0.4f * std::fabs((0.5f - 21.0f) / 19.0f)},
             {40.5f, 0.5f, -1, 0.0f},  // above 40
         }) {
        const auto k = TrainSoundManager::clatterFor(c.v, c.s);
        EXPECT_EQ(k.sound, c.sound) << "v " << c.v;
        if (c.sound >= 0) {
            EXPECT_NEAR(k.pitch, c.pitch, 1e-5f) << "v " << c.v;
        }
    }
}

// A layer's pitch and volume both come from how far s has moved through that layer's band, as a
// fraction from 0 to 1. The edges themselves are outside: layer 0 is silent at exactly 0.01 and
// 0.3. The bands overlap, so at 0.1 both layer 0 and layer 1 can sound. layerAt is called on a
// component, which is why this test needs a world and a coach object.
TEST(TrainSoundValues, LayersAtTheirBandEdges) {
    engine::World world;
    auto* coach = engine::createObject("coach")->addComponent<CompartmentSoundManager>();
    struct Case {
        int layer;
        float s;
        bool inBand;
        float pitch, volume;
    };
    // The middle of layer 0's band: 0.145 / 0.29 = 0.5. The row using it expects pitch 0.38 +
    // 0.535 = 0.915 and volume (1 - 0.0667) * 0.8, about 0.747.
    const float mid0 = (0.155f - 0.01f) / 0.29f;
    for (const Case& c : std::vector<Case>{
             {0, 0.01f, false, 0, 0},
             {0, 0.3f, false, 0, 0},
             {0, 0.155f, true, 0.38f + mid0 * 1.07f, (1.0f - std::fabs(mid0 / 3.0f - 0.1f)) * 0.8f},
             {1, 0.15f, false, 0, 0},
             {1, 0.1f, true, 0.6f + (0.09f / 0.14f) * 0.6f,
              (1.0f - std::fabs(0.09f / 0.14f / 3.0f - 0.1f)) * 0.6f},
             {2, 0.2f, false, 0, 0},
             {2, 0.3f, true, 0.975f, 1.0f - std::fabs(0.5f / 3.0f - 0.1f)},
             {3, 0.8f, false, 0, 0},
             {3, 0.36f, true, 0.9f + (0.01f / 0.45f) * 0.48f,
              1.0f - std::fabs((0.01f / 0.45f) / 3.0f - 0.1f)},
             {3, 0.9f, false, 0, 0},  // above 0.8 every layer is out of its band
         }) {
        const auto l = coach->layerAt(c.layer, c.s);
        EXPECT_EQ(l.inBand, c.inBand) << c.layer << " at " << c.s;
        if (!c.inBand) continue;
        EXPECT_NEAR(l.pitch, c.pitch, 1e-4f) << c.layer << " at " << c.s;
        EXPECT_NEAR(l.volume, c.volume, 1e-4f) << c.layer << " at " << c.s;
    }
}

// findDistance returns the length of the segment that ends at the named point and leaves a side
// result in index. CP0010 is measured from CP0009, which gives 25 and index 1. CP0000 has no point
// before it, so it gives the first segment's 10 and index 0. A missing neighbour or an end off a
// connecting track gives distance 0, still with index 1.
TEST(TrainSoundValues, SwitchEndNamesGiveTheSegmentEndingThere) {
    engine::World world;
    engine::Object* track = engine::createObject("Switch");
    auto* spline = track->addComponent<engine::Spline>();
    spline->setPointsFromChildren(true);
    // Twelve control points 10 units apart along a straight line: every segment is 10 long but the
    // tenth (CP0009 to CP0010), which is 25, and the 99th of a second, wide-numbered switch.
    float z = 0.0f;
    for (int i = 0; i <= 11; ++i) {
        engine::Object* p = engine::createObject(ConnectingTrack::controlPointName(i), track);
        p->transform.localPosition = glm::vec3(0.0f, 0.0f, z);
        // The step is added after point i is placed, so the long one at i 9 falls between CP0009
        // at 90 and CP0010 at 115.
        z += i == 9 ? 25.0f : 10.0f;
    }
    engine::Object* other = engine::createObject("Wide");
    other->addComponent<engine::Spline>()->setPointsFromChildren(true);
    // The names are padded by hand to four digits: 7 becomes CP0007, 42 becomes CP0042 and 100
    // becomes CP0100. The points stand 4 apart, but the last gets 3 extra, so CP0099 at 396 and
    // CP0100 at 403 are 7 apart and no other segment can be mistaken for it.
    for (int i = 0; i <= 100; ++i)
        engine::createObject("CP" +
                                 std::string(i < 10    ? "000"
                                             : i < 100 ? "00"
                                                       : "0") +
                                 std::to_string(i),
                             other)
            ->transform.localPosition = glm::vec3(0.0f, 0.0f, static_cast<float>(i * 4 + (i == 100 ? 3 : 0)));
    auto* sound = engine::createObject("sound")->addComponent<TrainSoundManager>();
    struct Case {
        engine::Object* end;
        int distance, index;
    };
    engine::Object* loose = engine::createObject("CP0003");  // not on a connecting track
    engine::Object* missing = engine::createObject("CP0050", track);
    for (const Case& c : std::vector<Case>{{track->child("CP0000"), 10, 0},
                                           {track->child("CP0010"), 25, 1},  // looks up CP0009
                                           {track->child("CP0001"), 10, 1},
                                           {other->child("CP0100"), 7, 1},  // looks up CP0099
                                           {missing, 0, 1},                 // CP0049 does not exist
                                           {loose, 0, 1}}) {
        // Cleared for each row, so that an index left by the row before cannot pass for a fresh
        // result.
        sound->index = -1;
        EXPECT_EQ(sound->findDistance(c.end), c.distance) << c.end->name;
        EXPECT_EQ(sound->index, c.index) << c.end->name;
    }
    // A name that is not CP and digits is refused, not read as a missing point.
    engine::LogCapture log;
    // Each name breaks the pattern in another way: a wrong prefix, no digits, a letter among the
    // digits, lower case. The refusal returns -1, unlike the 0 for a missing point, and must leave
    // index alone, hence the 7 planted before each call.
    for (const char* bad : {"end1", "CP", "CP00x1", "cp0001"}) {
        sound->index = 7;
        // The object is made under the real switch, so only its name can be the reason for the
        // refusal.
        EXPECT_EQ(sound->findDistance(engine::createObject(bad, track)), -1) << bad;
        EXPECT_EQ(sound->index, 7) << bad;
    }
    EXPECT_TRUE(log.contains("is not named CP and a number"));
}

// ---------------------------------------------------------------- a built train

struct SoundTrain {
    // Must stay the first member: members are initialised in this order, and createObject for the
    // camera below needs the world to exist already.
    TrainWorld w{"two_stations.json"};
    engine::Object* camera = engine::createObject("camera");
    TrainController* train = nullptr;
    TrainSoundManager* sound = nullptr;

    // The player flag and the camera hook are set before initTrain, so the sound setup can see
    // both. The hook captures this and reads camera when called, so a SoundTrain must not be
    // copied or moved.
    explicit SoundTrain(int coaches, bool player = false) {
        train = w.buildSimple("West P1 F", coaches);
        train->isPlayer = player;
        TrainSoundHook::mainCamera = [this] { return camera; };
        sound = soundOf(*train);
        TrainSoundManager::initTrain(sound, *train->getComponent<TrainData>());
    }
    // The hook outlives the fixture unless it is reset, and would then call through a dangling
    // this in the next test.
    ~SoundTrain() { TrainSoundHook::reset(); }

    // The sound manager is reached through the SoundData of the first vehicle in the pattern, the
    // locomotive. Nothing is checked for null, so the train must be fully built.
    static TrainSoundManager* soundOf(const TrainController& t) {
        const TrainData* data = t.getComponent<TrainData>();
        return data->TrainPattern[0]->object().getComponent<SoundData>()->TrainSound.get();
    }
    engine::Object* vehicle(int i) const {
        return &train->getComponent<TrainData>()->TrainPattern[static_cast<std::size_t>(i)]->object();
    }
    CompartmentSoundManager* coach(int i) const {
        return vehicle(i)->getComponent<SoundData>()->CompartmentSound.get();
    }
    // The vehicles (1..n-1) whose coach sound plays.
    std::vector<int> heard() const {
        // Both conditions are needed: a silenced coach keeps its object on for about a second, so
        // an active object alone does not mean that it is heard.
        std::vector<int> out;
        for (int i = 1; i < static_cast<int>(train->getComponent<TrainData>()->TrainPattern.size()); ++i)
            if (coach(i)->object().activeSelf() && !coach(i)->IsMute) out.push_back(i);
        return out;
    }
};

// For the player's train the engine volume is 0.2 + throttle / 3 and the pitch 0.9 + 0.05 *
// throttle, so half throttle gives about 0.367 and 0.925. The first part checks the links from the
// manager to its coaches and back.
TEST(TrainSoundTrain, EveryVehicleGetsItsSoundAndThePlayersEngineFollowsTheThrottle) {
    SoundTrain t(2, true);
    ASSERT_NE(t.sound, nullptr);
    EXPECT_EQ(t.sound->TrainSoundstart, 1);
    ASSERT_NE(t.sound->engine.get(), nullptr);
    ASSERT_NE(t.sound->hornSound.get(), nullptr);
    EXPECT_EQ(t.sound->compartments.size(), 2u);
    for (int i = 1; i <= 2; ++i) {
        ASSERT_NE(t.coach(i), nullptr);
        EXPECT_EQ(t.coach(i)->trainSoundManager.get(), t.sound);
        EXPECT_EQ(t.coach(i)->TrackSounds.size(), 4u);
    }
    struct Case {
        float throttle, volume, pitch;
    };
    for (const Case& c : std::vector<Case>{
             {0.0f, 0.2f, 0.9f}, {1.0f, 0.2f + 1.0f / 3.0f, 0.95f}, {0.5f, 0.2f + 0.5f / 3.0f, 0.925f}}) {
        t.sound->throttle = c.throttle;
        // One frame has to be enough: the setting follows the throttle without a fade.
        t.w.world.runFrames(1);
        EXPECT_NEAR(t.sound->engine->volume, c.volume, 1e-5f) << c.throttle;
        EXPECT_NEAR(t.sound->engine->pitch, c.pitch, 1e-5f) << c.throttle;
    }
    // Sound speed: 41 units of track speed are 1.0.
    t.w.drive(t.train, 41.0f);
    t.w.world.runFrames(2);
    EXPECT_NEAR(t.sound->speed, 1.0f, 1e-4f);
}

// Full throttle would lift a player's engine to about 0.533. Here the volume must stay at 0.2.
TEST(TrainSoundTrain, AComputerTrainsEngineKeepsItsOwnSetting) {
    SoundTrain t(1, false);
    t.sound->throttle = 1.0f;
    t.w.world.runFrames(2);
    EXPECT_NEAR(t.sound->engine->volume, 0.2f, 1e-6f);
}

// Each train length runs in a fresh world. With no coaches vehicle(0) is the locomotive and
// nothing is expected; one coach plays alone; five coaches with the camera at the rear give 4 and
// 5.
TEST(TrainSoundTrain, OnlyTheTwoCoachesNearestTheCameraPlay) {
    for (int coaches : {0, 1, 2, 5}) {
        SoundTrain t(coaches);
        // Next to the last vehicle.
        t.camera->transform.setPosition(t.vehicle(coaches)->transform.position() + glm::vec3(3, 0, 0));
        // 120 frames of 1/60 s are two seconds, which covers both the choice of coaches and the
        // later switching off of the silenced ones.
        t.w.world.runFrames(2 * 60);
        std::vector<int> expected;
        if (coaches == 1) expected = {1};
        if (coaches >= 2) expected = {coaches - 1, coaches};
        EXPECT_EQ(t.heard(), expected) << coaches << " coaches";
        EXPECT_LE(t.sound->mostCoachesActive(), 2);
        // Shorter trains have at most two coaches, so none of theirs is ever silenced.
        if (coaches < 5) continue;
        // Silenced coaches have their objects switched off a second later.
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(t.coach(i)->object().activeSelf()) << i;
        // The camera goes to the front: the first two coaches are picked again.
        t.camera->transform.setPosition(t.vehicle(1)->transform.position() + glm::vec3(3, 0, 0));
        // Coaches 1 and 2 were switched off by now, so this also shows that a sleeping coach can
        // be woken again.
        t.w.world.runFrames(2 * 60);
        EXPECT_EQ(t.heard(), (std::vector<int>{1, 2}));
        EXPECT_FALSE(t.coach(5)->object().activeSelf());
    }
}

TEST(TrainSoundTrain, ALoneLocomotiveOfThePlayerHasNoWatcherNorCoaches) {
    GameData data;
    data.is_OnlyEngine = true;
    SoundTrain t(0, false);
    // Set only after the fixture has reset the registries and run initTrain, so it is the explicit
    // Init below that works with is_OnlyEngine and the player flag together.
    Game::gameData.reset(&data);
    t.train->isPlayer = true;
    t.sound->Init();
    EXPECT_TRUE(t.sound->isEngine);
    EXPECT_TRUE(t.sound->compartments.empty());
    // data is a local object and gameData merely points at it, so the link is cleared before it
    // goes out of scope.
    Game::gameData = {};
}

TEST(TrainSoundTrain, ABridgeZoneSwapsTheLayersForItsLoopAndLeavingStopsIt) {
    SoundTrain t(1);
    t.camera->transform.setPosition(t.vehicle(1)->transform.position());
    t.w.drive(t.train, 8.0f);  // sound speed about 0.2
    // A second and a half to let the coach sound settle. 8 / 41 is about 0.195, inside the band of
    // layer 0, so that layer must be audible before the zone appears.
    t.w.world.runFrames(90);
    CompartmentSoundManager* coach = t.coach(1);
    ASSERT_TRUE(coach->object().activeInHierarchy());
    EXPECT_GT(coach->TrackSounds[0]->volume, 0.0f);
    // A bridge zone round the coach.
    engine::Object* zone = engine::createObject("Bridge zone");
    zone->transform.setPosition(coach->object().transform.position());
    // Far larger than the 0.4 units the coach covers in the next three frames, so it cannot drive
    // out of the zone by itself.
    zone->addComponent<engine::Renderer>()->mesh = engine::Mesh::box(glm::vec3(400.0f, 40.0f, 400.0f));
    zone->addComponent<SoundObjectData>()->soundType = Sound_Type::Bridge;
    t.w.world.runFrames(3);
    EXPECT_TRUE(coach->Bridge->isPlaying());
    EXPECT_NEAR(coach->Bridge->volume, 1.0f, 1e-6f);
    EXPECT_GT(coach->Bridge->pitch, 1.0f);
    EXPECT_FALSE(coach->isTrack);
    for (const auto& layer : coach->TrackSounds) EXPECT_EQ(layer->volume, 0.0f);
    EXPECT_FALSE(coach->Tunnel->isPlaying());
    // Out of the zone: the loop stops at once, the layers come back.
    zone->destroy();
    // The zone was destroyed under the coach rather than left behind, so the coach must notice
    // that it is gone.
    t.w.world.runFrames(3);
    EXPECT_FALSE(coach->Bridge->isPlaying());
    EXPECT_TRUE(coach->isTrack);
    EXPECT_GT(coach->TrackSounds[0]->volume + coach->TrackSounds[2]->volume, 0.0f);
}

TEST(TrainSoundTrain, TheMixGetsLouderWithTheThrottleAndTheHorn) {
    SoundTrain t(1, true);
    t.camera->addComponent<engine::AudioListener>();
    engine::AudioSystem& audio = engine::AudioSystem::of(t.w.world);
    audio.setDeviceAttached(true);  // a device to hear the mix
    t.w.drive(t.train, 50.0f);
    t.w.world.runFrames(30);
    // Returns the mean loudness of 20 frames, which evens out the swings within the loops. The
    // camera is put back beside the locomotive each frame, because at 50 units a second the train
    // would otherwise draw away by about 0.8 a frame and the distance would change the level. The
    // first takeOutput discards what has piled up, so that the second holds just this frame's
    // sound.
    auto level = [&] {
        float sum = 0.0f;
        for (int i = 0; i < 20; ++i) {
            t.camera->transform.setPosition(t.vehicle(0)->transform.position() + glm::vec3(4, 0, 0));
            audio.takeOutput();
            t.w.world.runFrames(1);
            sum += engine::AudioSystem::rms(audio.takeOutput());
        }
        return sum / 20.0f;
    };
    t.sound->throttle = 0.0f;
    const float idle = level();
    t.sound->throttle = 1.0f;
    const float full = level();
    // The throttle stays at 1, so the horn is measured on top of the full engine sound and not
    // against idling.
    t.sound->soundHorn();
    const float horn = level();
    t.sound->stopHorn();
    EXPECT_GT(idle, 0.0f);
    EXPECT_GT(full, idle * 1.2f);
    EXPECT_GT(horn, full * 1.2f);
}

}  // namespace
