// The permit preview: its scene (one model, the camera with its behaviours, the caption) and the
// showcase the key L plays, step by step on the fixed frame time: the caption and the depth of
// field, the copy at its placement, the two zooms from 5 to 2 with the hold between them, and the
// closing orbit; a second press beside the first; a zoom's length at another frame rate.
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SmoothFollow.h"
#include "game/core/Permit.h"
#include "game/presentation/PreviewController.h"
#include "game/presentation/PreviewScene.h"
#include "tests/support/Registries.h"

namespace {

class PermitPreview : public ::testing::Test {
  protected:
    engine::World world{[] {
        engine::WorldOptions o;
        o.developer = true;
        return o;
    }()};
    PreviewController* show = nullptr;

    void SetUp() override {
        testsupport::resetAllRegistries();
        show = PreviewScene::build(world, PreviewScene::kDefaultPermit);
        world.runFrame();
    }
    void TearDown() override { testsupport::resetAllRegistries(); }

    // One frame in which the key L goes down.
    void pressL() {
        engine::Input& in = engine::Input::of(world);
        in.pressKey(engine::Key::L);
        world.runFrame();
        in.releaseKey(engine::Key::L);
    }
    // The shown copies of the model, oldest first.
    std::vector<engine::Object*> copies() const {
        std::vector<engine::Object*> out;
        for (engine::Object* o : world.rootObjects())
            if (o->activeInHierarchy() && o->getComponent<PreviewClass>() &&
                !o->getComponent<PreviewController>())
                out.push_back(o);
        return out;
    }
    engine::Object& camera() const { return show->previewCam->object(); }
    engine::SmoothFollow& follow() const { return *show->smoothFollow; }
    static engine::Object* target(engine::Object* copy, int i) {
        return PreviewController::targetOf(copy, static_cast<std::size_t>(i)).get();
    }
};

TEST_F(PermitPreview, TheSceneHoldsOneModelOutOfSightAndACameraWithEveryBehaviourOff) {
    ASSERT_TRUE(show->preview && show->preview->previewObject);
    const engine::Object& model = *show->preview->previewObject;
    EXPECT_FALSE(model.activeInHierarchy());
    EXPECT_FALSE(model.getComponentsInChildren<engine::Renderer>(true).empty());
    EXPECT_EQ(model.getComponent<PreviewClass>()->cameraTargets.size(), 2u);
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(engine::Camera::mainOf(world), show->previewCam.get());
    EXPECT_FALSE(show->CanvasContainer->activeSelf());
    EXPECT_FALSE(show->depthOfField->enabled());
    EXPECT_FALSE(follow().enabled());
    EXPECT_FALSE(show->smoothLookAt->enabled());
    EXPECT_FALSE(show->camRotate->enabled());
    EXPECT_FALSE(show->mouseOrbit->enabled());

    // Without the developer setting the key shows nothing.
    world.setDeveloper(false);
    pressL();
    world.runFrames(30);
    EXPECT_TRUE(copies().empty());
    EXPECT_FALSE(show->CanvasContainer->activeSelf());
}

TEST_F(PermitPreview, TheShowcaseZoomsTwiceAndThenCirclesTheSecondTarget) {
    // A permit whose name key has no text in the language: the caption shows the key.
    auto* permit = world.createTemplate("permit")->addComponent<Permit>();
    permit->name = "PermitStarterElectricName";
    permit->icon = "Icons/StarterElectric";
    show->preview->perm = permit;
    show->placementPos[0]->transform.setLocalEulerAngles({0.0f, 30.0f, 0.0f});

    pressL();
    ASSERT_EQ(copies().size(), 1u);
    engine::Object* copy = copies()[0];
    const engine::Transform& place = show->placementPos[0]->transform;
    EXPECT_LT(glm::length(copy->transform.position() - place.position()), 1e-4f);
    EXPECT_NEAR(copy->transform.eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_TRUE(show->CanvasContainer->activeSelf());
    EXPECT_EQ(show->permitName->text, "PermitStarterElectricName");
    EXPECT_EQ(show->permitIcon->sprite, "Icons/StarterElectric");
    EXPECT_TRUE(show->depthOfField->enabled());
    // The first zoom follows the copy's own first target, not the model's.
    EXPECT_TRUE(follow().enabled());
    EXPECT_EQ(follow().target.get(), target(copy, 0));
    EXPECT_NE(follow().target.get(), target(show->preview->previewObject.get(), 0));
    EXPECT_FLOAT_EQ(follow().distance, 4.99f);
    EXPECT_EQ(follow().height, 0.0f);
    EXPECT_EQ(follow().heightDamping, 1.0f);
    EXPECT_EQ(follow().rotationDamping, 1.0f);

    // 0.01 a frame: 300 steps from 5 to 2, and the frame after the last one ends the zoom.
    world.runFrames(298);
    EXPECT_GT(follow().distance, 2.0f);
    world.runFrame();
    EXPECT_LE(follow().distance, 2.0f);
    EXPECT_TRUE(show->zooming);
    world.runFrame();
    EXPECT_FALSE(show->zooming);
    const float ahead = glm::length(camera().transform.position() - target(copy, 0)->transform.position());
    EXPECT_NEAR(ahead, 2.0f, 0.05f);

    // The first shot holds for 5 s, with the depth of field on.
    world.runFrames(299);
    EXPECT_TRUE(show->depthOfField->enabled());
    EXPECT_EQ(follow().target.get(), target(copy, 0));
    world.runFrames(2);
    EXPECT_FALSE(show->depthOfField->enabled());
    EXPECT_EQ(follow().target.get(), target(copy, 1));
    EXPECT_GT(follow().distance, 4.9f);
    EXPECT_TRUE(show->zooming);

    world.runUntil([&] { return !follow().enabled(); }, 400);
    ASSERT_FALSE(follow().enabled());
    engine::Object* centre = target(copy, 1);
    EXPECT_EQ(camera().parent(), centre);
    EXPECT_LT(glm::length(camera().transform.localPosition - glm::vec3(7.0f, 0.0f, 0.0f)), 1e-4f);
    EXPECT_TRUE(show->CanvasContainer->activeSelf());

    // The orbit: level round the target at 7, looking at it, upright, a degree a frame.
    auto offset = [&] { return camera().transform.position() - centre->transform.position(); };
    world.runFrame();
    const glm::vec3 before = offset();
    EXPECT_NEAR(glm::length(before), 7.0f, 1e-3f);
    EXPECT_NEAR(before.y, 0.0f, 1e-3f);
    EXPECT_GT(glm::dot(camera().transform.forward(), -glm::normalize(before)), 0.9999f);
    EXPECT_GT(camera().transform.up().y, 0.9999f);
    world.runFrames(90);
    const glm::vec3 after = offset();
    EXPECT_NEAR(glm::length(after), 7.0f, 1e-3f);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(before), glm::normalize(after)))), 90.0f,
                0.1f);
    EXPECT_GT(glm::dot(camera().transform.forward(), -glm::normalize(after)), 0.9999f);
}

TEST_F(PermitPreview, ASecondPressRunsASecondShowcaseBesideTheFirst) {
    pressL();
    world.runFrames(100);
    const float first = follow().distance;
    pressL();
    ASSERT_EQ(copies().size(), 2u);
    EXPECT_LT(glm::length(copies()[0]->transform.position() - copies()[1]->transform.position()), 1e-4f);
    // The newest zoom starts again from 5 (both zooms then close it in).
    EXPECT_LT(first, 4.0f);
    EXPECT_GT(follow().distance, 4.95f);
    EXPECT_EQ(follow().target.get(), target(copies()[1], 0));

    // Both sequences end in an orbit of their own target.
    world.runFrames(1400);
    for (engine::Object* copy : copies()) {
        const glm::quat was = target(copy, 1)->transform.localRotation;
        world.runFrame();
        EXPECT_GT(std::abs(glm::dot(was, target(copy, 1)->transform.localRotation)), 0.9998f);
        EXPECT_LT(std::abs(glm::dot(was, target(copy, 1)->transform.localRotation)), 0.99999f) << copy->name;
    }
}

TEST_F(PermitPreview, AZoomLastsThreeHundredFramesWhateverTheFrameRate) {
    const struct {
        double frameTime;
        double seconds;
    } rows[] = {{1.0 / 60.0, 5.0}, {1.0 / 30.0, 10.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frameTime);
        const double start = world.time().time;
        pressL();
        int frames = 1;
        while (show->zooming && frames < 1000) {
            world.runFrame(row.frameTime);
            ++frames;
        }
        EXPECT_EQ(frames, 301);
        EXPECT_NEAR(world.time().time - start, row.seconds, 2.0 * row.frameTime);
    }
}

}  // namespace
