#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {
struct CameraFixture : ::testing::Test {
    World world;
    Camera* camera = nullptr;
    const glm::vec2 screen{1280, 720};
    void SetUp() override {
        Object* o = world.createObject("Main Camera");
        camera = o->addComponent<Camera>();
        o->transform.localPosition = {0, 2, -10};  // looking along +z at the origin's height 2
    }
};
}  // namespace

TEST_F(CameraFixture, WorldToScreenPutsRightUpAndAheadWhereExpected) {
    glm::vec3 ahead = camera->worldToScreenPoint({0, 2, 0}, screen);
    EXPECT_NEAR(ahead.x, 640.0f, 1e-2f);
    EXPECT_NEAR(ahead.y, 360.0f, 1e-2f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    glm::vec3 right = camera->worldToScreenPoint({1, 2, 0}, screen);
    glm::vec3 up = camera->worldToScreenPoint({0, 3, 0}, screen);
    EXPECT_GT(right.x, 640.0f);
    EXPECT_GT(up.y, 360.0f);                                             // screen y runs up from the bottom
    EXPECT_LT(camera->worldToScreenPoint({0, 2, -20}, screen).z, 0.0f);  // behind
}

TEST_F(CameraFixture, ScreenRaysPassThroughTheirPoints) {
    camera->transform().setLocalEulerAngles({20, -30, 0});
    for (glm::vec3 target : {glm::vec3(3, 1, 5), glm::vec3(-2, 0, 8), glm::vec3(0, 4, 12)}) {
        glm::vec3 sp = camera->worldToScreenPoint(target, screen);
        if (sp.z <= 0) continue;
        Ray ray = camera->screenPointToRay({sp.x, sp.y}, screen);
        glm::vec3 toTarget = target - ray.origin;
        glm::vec3 off = toTarget - ray.direction * glm::dot(toTarget, ray.direction);
        EXPECT_LT(glm::length(off), 1e-3f);
    }
}

TEST_F(CameraFixture, ProjectionFollowsFieldOfViewAndViewportRect) {
    camera->fieldOfView = 30;
    float narrow = camera->worldToScreenPoint({1, 2, 0}, screen).x;
    camera->fieldOfView = 90;
    float wide = camera->worldToScreenPoint({1, 2, 0}, screen).x;
    EXPECT_GT(narrow, wide);                  // a narrow view magnifies
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
    EXPECT_NEAR(camera->worldToScreenPoint({0, 2, 0}, screen).x, 960.0f, 1e-2f);
    EXPECT_NEAR(camera->aspect(screen), 640.0f / 720.0f, 1e-5f);
}

TEST_F(CameraFixture, MainIsTheFirstActiveEnabledMainTaggedCamera) {
    Object* hud = world.createObject("Camera_HUD");
    auto* hudCam = hud->addComponent<Camera>();
    hudCam->tag = "Untagged";
    hudCam->depth = 5;
    EXPECT_EQ(Camera::mainOf(world), camera);
    camera->object().setActive(false);
    EXPECT_EQ(Camera::mainOf(world), nullptr);
    camera->object().setActive(true);
    auto all = Camera::allCameras(world);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.back(), hudCam);  // rising depth
    camera->setEnabled(false);
    EXPECT_EQ(Camera::mainOf(world), nullptr);
}

// The main camera is kept between calls: every change that could pick another one is seen at the
// next call, which answers as a walk of the scene would.
TEST_F(CameraFixture, TheKeptMainCameraFollowsEveryChangeThatPicksAnother) {
    Object* rig = world.createObject("Rig");
    Object* second = world.createObject("Second");
    auto* early = rig->addComponent<Camera>();
    auto* late = second->addComponent<Camera>();
    early->tag = "Untagged";
    camera->tag = "Untagged";
    EXPECT_EQ(Camera::mainOf(world), late);
    early->tag = Camera::mainTag;  // a camera walked past before the kept one is tagged
    EXPECT_EQ(Camera::mainOf(world), early);
    early->tag = "Untagged";  // the kept one loses its tag
    EXPECT_EQ(Camera::mainOf(world), late);
    second->setParent(&camera->object());  // moved ahead of the first root in the walk
    camera->tag = Camera::mainTag;
    EXPECT_EQ(Camera::mainOf(world), camera);
    camera->setEnabled(false);
    EXPECT_EQ(Camera::mainOf(world), late);
    Object* front = world.createObject("Front");
    front->setParent(&camera->object());
    auto* added = front->addComponent<Camera>();  // a later child than "Second": walked after it
    EXPECT_EQ(Camera::mainOf(world), late);
    late->object().destroy();  // gone at the end of the frame, passed over at once
    EXPECT_EQ(Camera::mainOf(world), added);
    world.runFrame();
    EXPECT_EQ(Camera::mainOf(world), added);
    added->destroy();
    world.runFrame();
    EXPECT_EQ(Camera::mainOf(world), nullptr);
    camera->setEnabled(true);
    EXPECT_EQ(Camera::mainOf(world), camera);
}

TEST_F(CameraFixture, ViewportFormsUseTheWorldScreen) {
    Screen::stateOf(world).width = 800;
    Screen::stateOf(world).height = 800;
    glm::vec3 vp = camera->worldToViewportPoint({1, 2, 0});
    glm::vec3 sp = camera->worldToScreenPoint({1, 2, 0}, {800, 800});
    EXPECT_NEAR(vp.x * 800, sp.x, 1e-2f);
}
