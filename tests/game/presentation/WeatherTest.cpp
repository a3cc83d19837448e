/*
 * Builds a small driving scene and checks what weather, clock and camera position do to the sky,
 * fog, night lights, lightning, rain and snow. The weather tests write a weather number or an hour
 * into the shared scenario, call Initialize on the set-up and then read the state, at once or
 * after stepping frames of fixed length. The zone tests place boxes, move the camera and record
 * what the zone watch announces. Those announcements go through a static event that the lights and
 * particles also listen to, so each scene resets the registries when it is built and when it goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicSky.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/presentation/BoundsController.h"
#include "game/presentation/Lightning.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/SkyboxApplying.h"
#include "game/presentation/WeatherInitialiser.h"
#include "tests/support/Registries.h"

namespace {

// A driving scene's weather: the sky, a main camera, the scenario and the set-up from its template.
struct WeatherScene {
    // The first option is the frame length in seconds. The storm tests rely on it when they turn
    // time into frames: 30 / 0.02 = 1500.
    engine::World world{engine::WorldOptions{0.02, 7, false}};
    GameData* scenario = nullptr;
    engine::DynamicSky* sky = nullptr;
    engine::Camera* camera = nullptr;
    WeatherInitialiser* weather = nullptr;

    // The order counts: the reset precedes everything it could wipe, and the scenario, sky and
    // camera exist before the weather set-up is made. The template is registered just before it is
    // loaded, because the result of the load is dereferenced at once.
    WeatherScene() {
        testsupport::resetAllRegistries();
        scenario = world.createObject("GameData")->addComponent<GameData>();
        Game::gameData = scenario;
        sky = engine::DynamicSky::create(world);
        camera = world.createObject("Main Camera")->addComponent<engine::Camera>();
        WeatherInitialiser::registerTemplate();
        weather = engine::instantiate(*engine::Resources::load(WeatherInitialiser::templatePath))
                      ->getComponent<WeatherInitialiser>();
    }
    // A destructor's body runs before the members are destroyed, so the registries are reset while
    // the world still exists.
    ~WeatherScene() { testsupport::resetAllRegistries(); }

    engine::Object& thunder() { return *weather->lightingController->thunderLight; }
    // A camera that has no fog effect and one whose effect is disabled both count as fog off.
    bool fogOn() {
        auto* fog = camera->getComponent<engine::SkyFogEffect>();
        return fog && fog->enabled();
    }
};

// The scene is a plain base class without the test framework, so table tests can also build a
// fresh one for each case.
struct Weathered : ::testing::Test, WeatherScene {};

TEST_F(Weathered, EachWeatherSetsTheSkyUp) {
    struct Case {
        int weather;
        int cloudModeSet;  // the sky's cloud mode afterwards
        int cloudsShown;   // the cloud mode applied (0: none applied)
        bool fog;
        bool thunder;
    };
    // The cases share one scene and run in this order, so each must undo the one before: weather 2
    // has to bring the cloud mode back from 1 to 2. The numbers 9 and -1 name no weather and must
    // give the same result as 0.
    for (const Case& c :
         {Case{0, 2, 0, false, false}, Case{1, 1, 1, false, false}, Case{2, 2, 2, false, false},
          Case{3, 2, 2, false, true}, Case{4, 2, 0, true, false}, Case{5, 2, 2, false, false},
          Case{9, 2, 0, false, false}, Case{-1, 2, 0, false, false}}) {
        SCOPED_TRACE(c.weather);
        // These two values mean that nothing was applied. Fog needs -1 for this, because 0 is the
        // mode that weather 4 applies.
        sky->appliedCloudMode = 0;
        sky->appliedFogMode = -1;
        // Weather 3 leaves the thunder light on and weather 4 must end with it off, so the
        // lighting is set up anew for each case.
        weather->lightingController->Initialize();
        scenario->weather = c.weather;
        weather->Initialize();
        EXPECT_EQ(weather->sky.get(), sky);
        EXPECT_EQ(sky->cloudMode, c.cloudModeSet);
        EXPECT_EQ(sky->appliedCloudMode, c.cloudsShown);
        EXPECT_EQ(fogOn(), c.fog);
        EXPECT_EQ(sky->appliedFogMode, c.fog ? 0 : -1);
        EXPECT_EQ(thunder().activeSelf(), c.thunder);
        if (c.weather == 1) {
            EXPECT_EQ(sky->staticCloudTexture, weather->clouds);
            EXPECT_TRUE(sky->staticCloudTexture && sky->staticCloudTexture->hasPixels());
        }
    }
}

// The fog effect shows in the camera's view only; the scene's own fog stays off.
TEST_F(Weathered, FogIsDrawnOverTheMainCameraOnly) {
    scenario->weather = static_cast<int>(Weather::Fog);
    weather->Initialize();
    const auto frame = engine::RenderFrame::gather(world, {1280, 720});
    ASSERT_EQ(frame.views.size(), 1u);
    EXPECT_TRUE(frame.views[0].fog);
    EXPECT_FALSE(engine::RenderSettings::of(world).fog);
    // The view's fog flag is put into a copy of the settings, which gives the fog as this camera
    // sees it without touching the scene's own.
    engine::RenderSettings drawn = frame.settings;
    drawn.fog = frame.views[0].fog;
    EXPECT_LT(drawn.fogVisibility(400.0f), 0.1f) << "the far track is in the fog";
    EXPECT_GT(drawn.fogVisibility(30.0f), 0.9f) << "the near train is clear";
    scenario->weather = static_cast<int>(Weather::Clear);
    weather->Initialize();
    // The same camera is used again, so this shows that the effect is switched off when the
    // weather clears.
    EXPECT_FALSE(engine::RenderFrame::gather(world, {1280, 720}).views[0].fog);
}

TEST_F(Weathered, NightLightsComeOnAboveNineteenAndStayOn) {
    struct Case {
        float start;
        std::vector<float> steps;
        std::vector<bool> on;  // after the start, then after each step
    };
    // The limit is strict: 19.0 leaves the lights off and 19.01 turns them on. In the last case
    // they come on at 19.01 and stay on through 24.0, 0.01 and 8.0. That case starts dark although
    // the one before ended lit, so Initialize clears the state and timeInit does not.
    for (const Case& c :
         {Case{19.0f, {19.01f}, {false, true}}, Case{19.5f, {}, {true}},
          Case{18.99f, {19.0f, 19.01f, 24.0f, 0.01f, 8.0f}, {false, false, true, true, true, true}}}) {
        SCOPED_TRACE(c.start);
        scenario->timer = c.start;
        weather->Initialize();
        // The first entry is the state after Initialize, so the list is one longer than the steps.
        std::vector<bool> on{weather->nightLightsOn()};
        for (float t : c.steps) {
            weather->timeInit(t);
            on.push_back(weather->nightLightsOn());
        }
        EXPECT_EQ(on, c.on);
        EXPECT_FLOAT_EQ(sky->hour, c.steps.empty() ? c.start : c.steps.back());
        EXPECT_EQ(sky->dayLength, 0.0f) << "the sky moves only with the clock";
    }
}

// A seeded two-minute storm: every lightning is one or two flashes of one length in 0.2..0.8 s,
// 0.3..0.6 s apart, starting at 1.5 and fading; lightnings 5..25 s apart; thunder at each flash.
TEST_F(Weathered, LightningStaysWithinItsBounds) {
    // A fixed seed makes the storm repeat, though the checks below are ranges and do not depend on
    // one exact course.
    engine::Random::seed(26);
    scenario->weather = static_cast<int>(Weather::Thunderstorm);
    weather->Initialize();
    engine::Light* lamp = thunder().getComponent<engine::Light>();
    auto* lightning = thunder().getComponent<Lightning>();
    ASSERT_TRUE(lamp && lightning);
    // One flash as seen from outside. While it lasts, end equals start, which later marks a flash
    // cut off by the end of the run.
    struct Flash {
        double start, end;
        float startIntensity, lastIntensity;
    };
    std::vector<Flash> flashes;
    bool wasOn = false;
    const double dt = 0.02;
    // The lamp is sampled once a frame for 120 / 0.02 = 6000 frames, so each edge is known only to
    // within a frame. The upper limits below allow for that with dt.
    for (int i = 0; i < static_cast<int>(120.0 / dt); ++i) {
        world.runFrame();
        const double now = engine::Time::time();
        const bool on = lamp->enabled();
        if (on && !wasOn) flashes.push_back({now, now, lamp->intensity, lamp->intensity});
        if (on) flashes.back().lastIntensity = lamp->intensity;
        // The end is the first frame on which the lamp is off, while lastIntensity keeps the value
        // of the last frame on which it was still lit.
        if (!on && wasOn) flashes.back().end = now;
        wasOn = on;
    }
    ASSERT_GE(flashes.size(), 5u);
    // At 5 s apart or more, 120 s hold at most 120 / 5 + 1 = 25 lightnings, and with two flashes
    // each that makes 50.
    EXPECT_LE(flashes.size(), 2u * (120 / 5 + 1));
    // The component's own count must agree with the sampled one, so no flash slipped by between
    // two frames.
    EXPECT_EQ(lightning->flashes, static_cast<int>(flashes.size()));
    int inRow = 1;
    for (std::size_t i = 0; i < flashes.size(); ++i) {
        const Flash& f = flashes[i];
        SCOPED_TRACE(i);
        // The first sample may already have faded by one frame. The shortest flash loses 1.5 in
        // 0.2 s, which is 0.15 in 0.02 s, so 1.35 is the lowest start allowed.
        EXPECT_GE(f.startIntensity, 1.5f - 1.5f / 0.2f * dt - 1e-4f);
        EXPECT_LT(f.lastIntensity, f.startIntensity);
        if (f.end <= f.start) continue;  // still flashing at the end
        EXPECT_GE(f.end - f.start, 0.2 - 1e-6);
        EXPECT_LE(f.end - f.start, 0.8 + dt + 1e-6);
        if (i + 1 == flashes.size()) break;
        const double gap = flashes[i + 1].start - f.end;
        // Gaps within a lightning end near 0.6 s and gaps between lightnings begin at 5 s, so any
        // limit between them separates the two kinds; 1.0 is such a limit.
        if (gap < 1.0) {
            EXPECT_GE(gap, 0.3 - 1e-6);
            EXPECT_LE(gap, 0.6 + 2 * dt + 1e-6);
            EXPECT_NEAR(flashes[i + 1].end - flashes[i + 1].start, f.end - f.start, dt + 1e-6);
            // The count rises before it is compared: a second flash gives 2 and passes, a third
            // would give 3.
            EXPECT_LE(++inRow, 2) << "at most two flashes in one lightning";
        } else {
            EXPECT_GE(gap, 5.0 - 1e-6);
            EXPECT_LE(gap, 25.0 + 2 * dt + 1e-6);
            inRow = 1;
        }
    }
    engine::Object* sound = thunder().child("Thunder");
    ASSERT_NE(sound, nullptr);
    // The sound sits at the camera, whatever the place of the thunder light.
    EXPECT_NEAR(glm::length(sound->transform.position() - camera->object().transform.position()), 0.0f,
                1e-4f);
}

TEST_F(Weathered, ASilentStormStillFlashesAndAPauseFreezesIt) {
    engine::Random::seed(3);
    scenario->weather = static_cast<int>(Weather::Thunderstorm);
    auto* lightning = weather->lightingController->thunderLight->getComponent<Lightning>();
    // Emptied before the set-up runs. The storm must then go without a sound object but still
    // flash.
    lightning->LightningSounds.clear();
    weather->Initialize();
    world.runFrames(static_cast<int>(30.0 / 0.02));
    EXPECT_GT(lightning->flashes, 0);
    EXPECT_EQ(thunder().child("Thunder"), nullptr);
    engine::Time::setTimeScale(0.0f);
    const int before = lightning->flashes;
    const double next = lightning->NextLightningTime;
    // This is 60 s of frames at time scale 0, far more than the longest gap of 25 s, so a storm
    // that still ran would have flashed. The next time is compared exactly because it must not
    // move at all.
    world.runFrames(static_cast<int>(60.0 / 0.02));
    EXPECT_EQ(lightning->flashes, before);
    EXPECT_EQ(lightning->NextLightningTime, next);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(Weathered, SkyPiecesFollowTheMainCameraFromTheNextFrame) {
    auto* piece = world.createObject("Clouds")->addComponent<SkyboxApplying>();
    camera->object().transform.setPosition({10.0f, 3.0f, -40.0f});
    world.runFrame();
    // The first frame only finds the camera; the position is taken over on the second.
    EXPECT_EQ(piece->cameraObject.get(), &camera->object());
    world.runFrame();
    // Only x and z follow the camera. The height is the fixed kHeight, not the camera's 3.
    EXPECT_EQ(piece->object().transform.position(), glm::vec3(10.0f, SkyboxApplying::kHeight, -40.0f));
}

// Scenery zones: boxes the zone watch walks, and what it announces.
struct ZoneScene : WeatherScene {
    std::vector<boundState> heard;
    BoundsController* watch = nullptr;

    // The event is static but the handler writes into this scene, so it must not be raised once
    // the scene is gone.
    ZoneScene() {
        watch = world.createObject("Zones")->addComponent<BoundsController>();
        BoundsController::StateEvent.subscribe([this](boundState s) { heard.push_back(s); });
    }
    // The size is the full edge of a cube around the centre: size 10 at x = 50 reaches from 45 to
    // 55.
    Bound* zone(boundState state, glm::vec3 centre, float size) {
        engine::Object* o = world.createObject("Zone");
        o->transform.setPosition(centre);
        o->addComponent<engine::BoxCollider>()->size = glm::vec3(size);
        Bound* b = o->addComponent<Bound>();
        b->state = state;
        return b;
    }
    void cameraAt(glm::vec3 p) { camera->object().transform.setPosition(p); }
};
struct Zones : ::testing::Test, ZoneScene {};

TEST(ZoneWatch, AnnouncementsFollowTheCameraThroughTheZones) {
    using S = boundState;
    struct Box {
        S state;
        float x, size;
    };
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        float from, to;  // the camera's x before and after its move
        std::vector<S> before, after;
    };
    // Both lists hold everything heard since the start, so the second repeats the first unless
    // nothing new came. A state is announced only when it changes: without zones, 40 frames give a
    // single none. In the overlap case x = 8 is outside the bridge, which ends at 5, but inside
    // the tunnel, which ends at 10.
    const std::vector<Case> cases = {
        {"no zones", {}, 0, 50, {S::none}, {S::none}},
        {"outside, then into a bridge", {{S::bridge, 50, 10}}, 0, 50, {S::none}, {S::none, S::bridge}},
        {"overlap: the earlier zone wins",
         {{S::bridge, 0, 10}, {S::tunnel, 0, 20}},
         0,
         8,
         {S::bridge},
         {S::bridge, S::tunnel}},
        {"starting in a station is not announced", {{S::station, 0, 10}}, 0, 50, {}, {S::none}},
        {"a station left for an underpass",
         {{S::station, 0, 10}, {S::underpass, 30, 10}},
         0,
         30,
         {},
         {S::underpass}},
        // The walk reads the camera box by box: the underpass was looked at before the move, the
        // station after it, so for one cycle the camera was in neither.
        {"a walk that straddles the move",
         {{S::underpass, 30, 10}, {S::station, 0, 10}},
         0,
         30,
         {},
         {S::none, S::underpass}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneScene z;
        // The boxes go in as listed, and this is the order in which the watch walks them. It
        // decides which zone wins where two overlap.
        for (const Box& b : c.boxes) z.watch->bounds.emplace_back(z.zone(b.state, {b.x, 0, 0}, b.size));
        z.cameraAt({c.from, 0, 0});
        z.watch->Initialize(&z.camera->object());
        // With two boxes at most, 20 frames leave room for several full walks, so the announcement
        // has settled before it is read.
        z.world.runFrames(20);
        EXPECT_EQ(z.heard, c.before);
        z.cameraAt({c.to, 0, 0});
        z.world.runFrames(20);
        EXPECT_EQ(z.heard, c.after);
    }
}

TEST_F(Zones, EachBoxMissedCostsAFrame) {
    // The stations stand at x = 1000 to 8000, all far from the camera, so each is a miss.
    for (int i = 0; i < 8; ++i)
        watch->bounds.emplace_back(zone(boundState::station, {1000.0f * (i + 1), 0, 0}, 10));
    watch->bounds.emplace_back(zone(boundState::tunnel, {0, 0, 0}, 10));
    cameraAt({0, 0, 0});
    watch->Initialize(&camera->object());
    // The tunnel is the ninth box: eight frames pass before the first walk reaches it.
    world.runFrames(7);
    EXPECT_TRUE(heard.empty());
    world.runFrames(2);
    EXPECT_EQ(heard, std::vector<boundState>{boundState::tunnel});
    // Cleared, the watch ends at the start of its next cycle.
    watch->checkBound = false;
    // At x = 500 the camera is in no zone, so a watch still running would announce none within
    // these 40 frames and the count would become 2.
    cameraAt({500, 0, 0});
    world.runFrames(40);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Zones, TheDriveWatchesTheSceneZonesAndTheLightsHearOneChange) {
    // Placed before Initialize and never handed to the watch: the set-up has to find it in the
    // scene itself.
    zone(boundState::bridge, {0, 0, 0}, 10);
    cameraAt({100, 0, 0});
    weather->mainCamera = camera;
    weather->Initialize();
    ASSERT_NE(weather->boundsController.get(), nullptr);
    EXPECT_EQ(weather->boundsController->bounds.size(), 1u);
    // A drive starts with no one listening but the lights (the set-up drops earlier handlers).
    EXPECT_EQ(BoundsController::StateEvent.subscriberCount(), 1u);
    world.runFrames(5);
    EXPECT_EQ(weather->boundsController->announced, boundState::none);
    // The first announcement, none, has reached the lights, and they have dropped their
    // subscription.
    EXPECT_EQ(BoundsController::StateEvent.subscriberCount(), 0u);
    cameraAt({0, 0, 0});
    world.runFrames(10);
    EXPECT_EQ(weather->boundsController->announced, boundState::bridge);
    // The two are none and then bridge. The second is counted although no one listens any more.
    EXPECT_EQ(weather->boundsController->announcements, 2);
}

TEST(ZoneWatch, RainAndSnowFollowOnlyTheFirstZoneChangeAfterTheirSetUp) {
    using S = boundState;
    struct Case {
        S state;
        bool snow;
        int cameraOn, worldOn;  // 1 active; a bridge or tunnel leaves them as they were
    };
    for (const Case& c :
         {Case{S::none, false, 1, 0}, Case{S::station, true, 0, 1}, Case{S::underpass, false, 0, 1},
          Case{S::bridge, true, 1, 0}, Case{S::tunnel, false, 1, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ZoneScene z;
        // The world particles are not assigned anywhere below, so the controller has to find them
        // by this name, and they must exist before Initialize.
        engine::Object* world = z.world.createObject(ParticleController::kWorldParticleName);
        engine::Object* near = z.world.createObject("CameraRain");
        auto* particles = z.world.createObject("Particles")->addComponent<ParticleController>();
        auto* emitter = near->addComponent<engine::ParticleEmitter>();
        particles->cameraParticle = near;
        particles->emitters.emplace_back(emitter);
        particles->Initialize();
        EXPECT_FALSE(world->activeSelf());
        c.snow ? particles->InitializeSnow() : particles->InitializeRain();
        EXPECT_FLOAT_EQ(emitter->worldVelocity.y, c.snow ? -0.1f : -20.0f);
        EXPECT_FLOAT_EQ(emitter->maxEmission, c.snow ? 1000.0f : 4000.0f);
        // Raised by hand, without a zone watch. Open track keeps the particles at the camera; a
        // station or an underpass swaps them for those in the world.
        BoundsController::StateEvent.raise(c.state);
        EXPECT_EQ(near->activeSelf(), c.cameraOn == 1);
        EXPECT_EQ(world->activeSelf(), c.worldOn == 1);
        // The subscription ended with the first change.
        BoundsController::StateEvent.raise(c.state == S::none ? S::station : S::none);
        // Had the subscription lasted, the station raised after none would have switched the
        // camera's particles off, and the none raised after a station would have switched them on
        // again.
        EXPECT_EQ(near->activeSelf(), c.cameraOn == 1);
    }
}

}  // namespace
