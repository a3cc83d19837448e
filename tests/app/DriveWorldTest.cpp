// The driving scene's world: the route brings it in a window and headless, lit by the sky's sun.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DynamicSky.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SmoothFollow.h"
#include "engine/spline/Spline.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/trains/TrainController.h"
#include "tests/support/ProgramDrive.h"
#include "tests/support/TrainStock.h"

TEST(DriveWorldTest, TheRouteBringsItsWorldInAWindowAndHeadless) {
    for (bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        testsupport::ProgramDrive drive(window);
        ASSERT_TRUE(drive.untilTrainBuilt());
        drive.world.runFrames(2);
        engine::Object* loader = drive.world.find("LoadRouteAssets");
        ASSERT_NE(loader, nullptr);
        engine::Object* network = drive.world.find("Essentials");
        ASSERT_NE(network, nullptr);
        EXPECT_NE(network->findPath("World/Track/Rails"), nullptr);
        EXPECT_NE(network->findPath("World/Platforms"), nullptr);
        EXPECT_NE(engine::Light::sun(drive.world), nullptr) << "the sky's sun lights both";
    }
}

// The drive is lit by the sky's sun and by nothing standing in for it.
TEST(DriveWorldTest, TheSkysSunLightsTheDrive) {
    testsupport::ProgramDrive drive;
    ASSERT_TRUE(drive.untilTrainBuilt());
    auto* sky = engine::DynamicSky::find(drive.world);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(engine::Light::sun(drive.world), sky->sunLight());
    EXPECT_EQ(engine::Light::all(drive.world).size(), 1u) << "no other light stands in for the sun";
}
