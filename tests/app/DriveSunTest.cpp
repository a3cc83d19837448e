// The stand-in light of the driving scene: a sun made for a window only, given way to as soon as the
// scene has its own; the route brings its world in a window and headless.
#include <gtest/gtest.h>

#include "app/DriveSun.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SmoothFollow.h"
#include "engine/spline/Spline.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/trains/TrainController.h"
#include "tests/app/ProgramDrive.h"
#include "tests/support/TrainStock.h"

TEST(DriveSunTest, TheRouteBringsItsWorldAndOnlyAWindowGetsTheStandIns) {
    for (bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        apptest::ProgramDrive drive(window);
        ASSERT_TRUE(drive.untilTrainBuilt());
        drive.world.runFrames(2);
        engine::Object* loader = drive.world.find("LoadRouteAssets");
        ASSERT_NE(loader, nullptr);
        engine::Object* network = drive.world.find("Essentials");
        ASSERT_NE(network, nullptr);
        EXPECT_NE(network->findPath("World/Track/Rails"), nullptr);
        EXPECT_NE(network->findPath("World/Platforms"), nullptr);
        // Comparing with window checks both ways: a sun has to be there with a window and has to
        // be absent without one.
        EXPECT_EQ(engine::Light::sun(drive.world) != nullptr, window);
    }
}

TEST(DriveSunTest, TheStandInSunGivesWayToADirectionalLightOfTheScene) {
    apptest::ProgramDrive drive;
    ASSERT_TRUE(drive.untilTrainBuilt());
    engine::Light* standInSun = engine::Light::sun(drive.world);
    ASSERT_NE(standInSun, nullptr);
    EXPECT_EQ(standInSun->object().name, app::DriveSun::kObjectName);

    auto* lamp = drive.world.createObject("lamp")->addComponent<engine::Light>();
    lamp->type = engine::LightType::Point;
    drive.world.runFrames(2);
    EXPECT_EQ(engine::Light::sun(drive.world), standInSun) << "a point light is no sun";

    // No type is set on this light, so the test counts on a new Light being directional, while the
    // lamp had to be turned into a point light.
    auto* sun = drive.world.createObject("Directional Light")->addComponent<engine::Light>();
    sun->intensity = 0.5f;
    drive.world.runFrames(2);
    EXPECT_EQ(engine::Object::find(app::DriveSun::kObjectName), nullptr);
    EXPECT_EQ(engine::Light::sun(drive.world), sun);
}
