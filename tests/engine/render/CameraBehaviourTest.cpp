/*
 * Checks two camera components that steer their own object from a target's transform as frames
 * run. Each test sets the component's fields, runs frames and reads the camera's position or
 * forward direction. Long runs check where the camera settles, while single frames check whether
 * it moves at once or by degrees.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/SmoothFollow.h"

using namespace engine;

TEST(SmoothFollowTest, SettlesBehindAndAboveTheTargetLookingAtIt) {
    World world;
    Object* train = world.createObject("train");
    train->transform.localPosition = {100, 0, 50};
    train->transform.setLocalEulerAngles({0, 90, 0});  // heading along +x
    Object* cam = world.createObject("Main Camera");
    auto* follow = cam->addComponent<SmoothFollow>();
    follow->target = train;
    follow->distance = 5;
    follow->height = 2;
    follow->heightDamping = 1;
    follow->rotationDamping = 1;
    // Height and rotation are damped, so many frames are needed before the camera comes within
    // 0.05 of its final place.
    world.runFrames(600);
    glm::vec3 p = cam->transform.position();
    EXPECT_NEAR(p.x, 95.0f, 0.05f);  // 5 behind along the heading
    EXPECT_NEAR(p.z, 50.0f, 0.05f);
    EXPECT_NEAR(p.y, 2.0f, 0.05f);
    glm::vec3 toTarget = glm::normalize(train->transform.position() - p);
    // A dot product above 0.9999 means the view is less than about 0.8 degrees off the target.
    EXPECT_GT(glm::dot(cam->transform.forward(), toTarget), 0.9999f);

    // Damping: one frame after the target jumps, the camera has moved only part of the way up.
    train->transform.localPosition.y = 10;
    world.runFrame();
    EXPECT_GT(cam->transform.position().y, 2.0f);
    // The wanted height is now 10 + 2 = 12, so a single frame must cover less than one of the ten
    // units.
    EXPECT_LT(cam->transform.position().y, 3.0f);
}

TEST(SmoothLookAtTest, TurnsTowardsTheTargetAtOnceOrSmoothly) {
    World world;
    Object* target = world.createObject("target");
    target->transform.localPosition = {10, 0, 0};
    Object* cam = world.createObject("cam");
    auto* look = cam->addComponent<SmoothLookAt>();
    look->target = target;
    look->smooth = false;
    world.runFrame();
    EXPECT_NEAR(cam->transform.forward().x, 1.0f, 1e-4f);
    target->transform.localPosition = {0, 0, 10};
    look->smooth = true;
    world.runFrame();
    // The target has moved a quarter turn away, so z goes from about 0 to 1. A value in between
    // shows that smoothing spreads the turn over frames.
    float partWay = cam->transform.forward().z;
    EXPECT_GT(partWay, 0.0f);
    EXPECT_LT(partWay, 0.9f);
    world.runFrames(300);
    EXPECT_NEAR(cam->transform.forward().z, 1.0f, 1e-3f);
    look->target = nullptr;  // no target: left as it is
    world.runFrame();
    EXPECT_NEAR(cam->transform.forward().z, 1.0f, 1e-3f);
}
