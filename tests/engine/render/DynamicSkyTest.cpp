#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicSky.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

namespace {

float brightness(const engine::Color& c) {
    return c.r + c.g + c.b;
}

// The sun rises in the east, stands high at noon and sets in the west; the night has a dim moon
// and a dark sky; dusk reddens the horizon.
TEST(DynamicSky, TheLookFollowsTheHour) {
    const auto morning = engine::DynamicSky::lookAt(8.0f), noon = engine::DynamicSky::lookAt(12.0f);
    const auto evening = engine::DynamicSky::lookAt(21.0f), dusk = engine::DynamicSky::lookAt(18.2f);
    EXPECT_GT(morning.sunHeight, 0.0f);
    EXPECT_LT(evening.sunHeight, 0.0f);
    EXPECT_LT(morning.lightDirection.x, 0.0f) << "morning light travels west, from an eastern sun";
    EXPECT_LT(noon.lightDirection.y, morning.lightDirection.y) << "higher at noon";
    EXPECT_LT(morning.lightDirection.y, 0.0f);
    EXPECT_LT(evening.lightDirection.y, 0.0f) << "the moon lights from above";
    EXPECT_GT(morning.lightIntensity, 3.0f * evening.lightIntensity);
    EXPECT_GT(brightness(morning.top), 4.0f * brightness(evening.top));
    EXPECT_GT(brightness(morning.ambient), 2.0f * brightness(evening.ambient));
    EXPECT_GT(dusk.horizon.r, dusk.horizon.b);
    // Any hour counts modulo a day.
    EXPECT_EQ(engine::DynamicSky::lookAt(24.5f).top, engine::DynamicSky::lookAt(0.5f).top);
    EXPECT_EQ(engine::DynamicSky::lookAt(-1.0f).top, engine::DynamicSky::lookAt(23.0f).top);
}

TEST(DynamicSky, LightsTheSceneAndMovesOnlyWithADayLength) {
    engine::World world;
    auto* sky = engine::DynamicSky::create(world);
    sky->setTime(8.0f, 0.0f);
    sky->applySkyMode();
    EXPECT_EQ(engine::DynamicSky::find(world), sky);
    EXPECT_EQ(engine::Light::sun(world), sky->sunLight());
    auto frame = engine::RenderFrame::gather(world, {640, 360});
    EXPECT_NEAR(glm::dot(frame.sunDirection, engine::DynamicSky::lookAt(8.0f).lightDirection), 1.0f, 1e-4f);
    EXPECT_EQ(frame.skyTop, engine::DynamicSky::lookAt(8.0f).top);
    world.runFrames(600);
    EXPECT_EQ(sky->hour, 8.0f);
    sky->setTime(8.0f, 1.0f);  // a day a minute
    world.runFrames(150);      // 2.5 s: an hour
    EXPECT_NEAR(sky->hour, 9.0f, 0.01f);
}

TEST(DynamicSky, ModesShowOnceApplied) {
    engine::World world;
    auto* sky = engine::DynamicSky::create(world);
    engine::RenderSettings& s = engine::RenderSettings::of(world);
    sky->cloudMode = 2;
    EXPECT_EQ(s.clouds, 0);
    sky->applyCloudMode();
    EXPECT_EQ(s.clouds, 2);
    world.runFrames(10);
    EXPECT_GT(s.cloudDrift, 0.0f) << "dynamic clouds drift";
    sky->fogMode = 1;
    sky->applyFogMode();
    EXPECT_EQ(s.fogMode, engine::FogMode::Linear);
    sky->fogMode = 0;
    sky->applyFogMode();
    EXPECT_EQ(s.fogMode, engine::FogMode::ExponentialSquared);
    // Thick enough to be seen from a cab: the train alongside stays clear, the track a hundred
    // units ahead is mostly fog, and almost nothing shows at a driving camera's far plane.
    engine::RenderSettings drawn = s;
    drawn.fog = true;  // as a camera with the effect draws it
    EXPECT_GT(drawn.fogVisibility(5.0f), 0.99f);
    EXPECT_LT(drawn.fogVisibility(100.0f), 0.4f);
    EXPECT_LT(drawn.fogVisibility(200.0f), 0.05f);
    // A camera draws the fog only with the effect enabled.
    auto* camera = world.createObject("cam")->addComponent<engine::Camera>();
    EXPECT_FALSE(engine::RenderFrame::gather(world, {640, 360}).views.at(0).fog);
    camera->object().addComponent<engine::SkyFogEffect>();
    EXPECT_TRUE(engine::RenderFrame::gather(world, {640, 360}).views.at(0).fog);
}

// A second directional light (a lightning flash) brightens every surface through the ambient.
TEST(DynamicSky, AFurtherDirectionalLightFillsTheScene) {
    engine::World world;
    engine::DynamicSky::create(world)->setTime(22.0f, 0.0f);
    const engine::Color before = engine::RenderFrame::gather(world, {640, 360}).ambient;
    auto* flash = world.createObject("flash")->addComponent<engine::Light>();
    flash->intensity = 1.5f;
    const engine::Color after = engine::RenderFrame::gather(world, {640, 360}).ambient;
    EXPECT_NEAR(after.r - before.r, 0.75f, 1e-5f);
    EXPECT_EQ(after.a, 1.0f);
}

}  // namespace
