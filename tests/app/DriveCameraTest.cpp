// The stand-in view of the driving scene: a chase camera on the player's train, a sun and bands along
// the tracks, made for a window only, and given way to as soon as the scene has its own.
#include <gtest/gtest.h>

#include "app/DriveCamera.h"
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

using app::DriveCamera;

namespace {

engine::Camera* standIn() {
    engine::Object* o = engine::Object::find(DriveCamera::kObjectName);
    return o ? o->getComponent<engine::Camera>() : nullptr;
}

// Where the camera is seen from the locomotive point: along the point's forward axis (negative:
// behind), sideways, and above it.
glm::vec3 offsetFromPoint(const engine::Camera& camera) {
    const engine::Transform& point = Game::player->transform;
    const glm::vec3 d = camera.transform().position() - point.position();
    return {glm::dot(d, point.forward()), glm::dot(d, point.right()), d.y};
}

engine::Object* makeSceneCamera(engine::World& world) {
    engine::Object* o = world.createObject("Main Camera");
    o->addComponent<engine::Camera>();
    return o;
}

}  // namespace

TEST(DriveCameraTest, ChasesThePlayersTrainFromTheFrameAfterItIsBuilt) {
    apptest::ProgramDrive drive;
    bool cameraBeforeTrain = false;
    ASSERT_TRUE(drive.world.runUntil(
        [&] {
            if (!Game::player && (standIn() || engine::Camera::mainOf(drive.world))) cameraBeforeTrain = true;
            return Game::player.get() != nullptr;
        },
        600));
    EXPECT_FALSE(cameraBeforeTrain);
    drive.world.runFrame();
    engine::Camera* camera = standIn();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(engine::Camera::mainOf(drive.world), camera);
    auto* follow = camera->getComponent<engine::SmoothFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.get(), Game::player.get());
    EXPECT_EQ(Game::player->parent()->name, "trainPlayer");
    // In place at once: behind the locomotive, in line with it, at the chase height.
    glm::vec3 at = offsetFromPoint(*camera);
    EXPECT_NEAR(at.x, -DriveCamera::kDistance, 0.5f);
    EXPECT_NEAR(at.y, 0.0f, 0.5f);
    EXPECT_NEAR(at.z, DriveCamera::kHeight, 0.5f);

    // The train runs off along the track at a fixed speed (the supervisor, which would end the trip
    // at the first red signal passed, is taken off); the camera keeps behind it.
    Game::playerTrainManager->destroy();
    auto* mover = drive.world.createObject("mover")->addComponent<testsupport::FixedSpeedDriver>();
    mover->train = Game::player->getComponent<TrainController>();
    mover->speed = 15.0f;
    const glm::vec3 start = Game::player->transform.position();
    drive.world.runFrames(240);
    EXPECT_GT(glm::length(Game::player->transform.position() - start), 40.0f);
    at = offsetFromPoint(*camera);
    EXPECT_NEAR(at.x, -DriveCamera::kDistance, 1.0f);
    EXPECT_NEAR(at.y, 0.0f, 1.0f);
    EXPECT_NEAR(at.z, DriveCamera::kHeight, 1.0f);
    // It looks at the locomotive point.
    const glm::vec3 toPoint =
        glm::normalize(Game::player->transform.position() - camera->transform().position());
    EXPECT_GT(glm::dot(camera->transform().forward(), toPoint), 0.999f);

    // Running backward, the point still faces the same way: the camera swings round to its front.
    mover->train->direction = Direction::backward;
    const glm::vec3 turn = Game::player->transform.position();
    drive.world.runFrames(240);
    EXPECT_GT(glm::length(Game::player->transform.position() - turn), 20.0f);
    at = offsetFromPoint(*camera);
    EXPECT_NEAR(at.x, DriveCamera::kDistance, 1.5f);
    EXPECT_NEAR(at.y, 0.0f, 1.5f);
    EXPECT_NEAR(at.z, DriveCamera::kHeight, 1.0f);
}

TEST(DriveCameraTest, GivesWayToACameraOfTheScene) {
    struct Case {
        const char* name;
        bool beforeTrain;  // the scene's camera exists before the train is built, else after the stand-in
    };
    for (const Case& c : {Case{"camera before the train", true}, Case{"camera after the stand-in", false}}) {
        SCOPED_TRACE(c.name);
        apptest::ProgramDrive drive;
        engine::Object* own = nullptr;
        if (c.beforeTrain) {
            ASSERT_TRUE(drive.world.runUntil([&] { return drive.world.activeScene() == 2; }, 600));
            own = makeSceneCamera(drive.world);
        }
        ASSERT_TRUE(drive.untilTrainBuilt());
        drive.world.runFrames(2);
        if (!c.beforeTrain) {
            ASSERT_NE(standIn(), nullptr);
            own = makeSceneCamera(drive.world);
            drive.world.runFrames(2);
        }
        EXPECT_EQ(engine::Object::find(DriveCamera::kObjectName), nullptr);
        EXPECT_EQ(engine::Camera::mainOf(drive.world), own->getComponent<engine::Camera>());
        EXPECT_EQ(engine::Camera::allCameras(drive.world).size(), 1u);
    }
}

TEST(DriveCameraTest, TheRouteBringsItsWorldAndOnlyAWindowGetsTheStandIns) {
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
        EXPECT_EQ(standIn() != nullptr, window);
        EXPECT_EQ(engine::Light::sun(drive.world) != nullptr, window);
    }
}

TEST(DriveCameraTest, TheStandInSunGivesWayToADirectionalLightOfTheScene) {
    apptest::ProgramDrive drive;
    ASSERT_TRUE(drive.untilTrainBuilt());
    engine::Light* standInSun = engine::Light::sun(drive.world);
    ASSERT_NE(standInSun, nullptr);
    EXPECT_EQ(standInSun->object().name, app::DriveSun::kObjectName);

    auto* lamp = drive.world.createObject("lamp")->addComponent<engine::Light>();
    lamp->type = engine::LightType::Point;
    drive.world.runFrames(2);
    EXPECT_EQ(engine::Light::sun(drive.world), standInSun) << "a point light is no sun";

    auto* sun = drive.world.createObject("Directional Light")->addComponent<engine::Light>();
    sun->intensity = 0.5f;
    drive.world.runFrames(2);
    EXPECT_EQ(engine::Object::find(app::DriveSun::kObjectName), nullptr);
    EXPECT_EQ(engine::Light::sun(drive.world), sun);
}
