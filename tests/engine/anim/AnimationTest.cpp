/*
 * Runs animation clips, an animator and a particle emitter through a small world and checks the
 * poses and values that come out. The fixture builds a root with one child, hangs a clip on the
 * root and turns automatic play off, so each test decides when the clip starts. Time reaches the
 * clip through world frames or through a direct advance call. The result is read back from the
 * child's local position, which the clip's track finds by the child's name.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// "Take 001": the child "arm" rises from y 0 to 2 over one second.
AnimationClip raiseClip() {
    AnimationClip c;
    c.name = "Take 001";
    c.length = 1.0f;
    c.tracks.push_back({"arm", "localPosition.y", {{{0, 0}, {1, 2}}}});
    return c;
}

struct AnimationFixture : ::testing::Test {
    World world;
    Object* root = nullptr;
    Object* arm = nullptr;
    Animation* anim = nullptr;
    void SetUp() override {
        root = world.createObject("panto");
        arm = world.createObject("arm", root);
        anim = root->addComponent<Animation>();
        anim->playAutomatically = false;
        anim->addClip(raiseClip());
        world.runFrame();
    }
};
}  // namespace

TEST(AnimationCurveTest, LinearBetweenKeysAndHeldOutside) {
    // Two keys share time 3, which makes a step. At time 2 the value is halfway from 10 to 20, so
    // 15, and past the last key the second of the pair, 30, is held.
    AnimationCurve c{{{1, 10}, {3, 20}, {3, 30}}};
    EXPECT_FLOAT_EQ(c.evaluate(0), 10);
    EXPECT_FLOAT_EQ(c.evaluate(2), 15);
    EXPECT_FLOAT_EQ(c.evaluate(5), 30);
    EXPECT_FLOAT_EQ(AnimationCurve{}.evaluate(1), 0);
}

TEST_F(AnimationFixture, OncePlaysToTheEndHoldsThePoseAndStops) {
    ASSERT_TRUE(anim->play("Take 001"));
    EXPECT_TRUE(anim->isPlaying("Take 001"));
    world.runFrames(30);  // half a second at 60 frames per second
    EXPECT_NEAR(arm->transform.localPosition.y, 1.0f, 0.05f);
    // With the 30 frames before, this makes 70 frames, about 1.17 seconds, which is past the
    // clip's length of 1.
    world.runFrames(40);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(arm->transform.localPosition.y, 2.0f);
    EXPECT_FALSE(anim->play("missing"));
}

TEST_F(AnimationFixture, NegativeSpeedPlaysBackFromTheEnd) {
    // The first run ends at y 2. Played again at speed -1, the clip must start from its end: about
    // y 1 after 30 frames and exactly 0 after 70.
    anim->play("Take 001");
    world.runFrames(70);
    AnimationState* s = (*anim)["Take 001"];
    ASSERT_NE(s, nullptr);
    s->speed = -1;
    anim->play("Take 001");
    world.runFrames(30);
    EXPECT_NEAR(arm->transform.localPosition.y, 1.0f, 0.05f);
    world.runFrames(40);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(arm->transform.localPosition.y, 0.0f);
}

TEST_F(AnimationFixture, LoopAndPingPongWrap) {
    AnimationState* s = anim->state("Take 001");
    s->wrapMode = WrapMode::Loop;
    anim->play();
    anim->advance(1.25f);
    EXPECT_NEAR(arm->transform.localPosition.y, 0.5f, 1e-4f);
    EXPECT_TRUE(anim->isPlaying());
    s->wrapMode = WrapMode::PingPong;
    // Without this reset the ping-pong run would continue from the looped time. From 0, 1.25
    // seconds turn back at 1 to 0.75, which gives y 1.5, where the loop gave 0.25 and y 0.5.
    s->time = 0;
    anim->advance(1.25f);
    EXPECT_NEAR(arm->transform.localPosition.y, 1.5f, 1e-4f);
    Time::setTimeScale(0);  // paused game time holds the animation
    float y = arm->transform.localPosition.y;
    world.runFrames(10);
    EXPECT_FLOAT_EQ(arm->transform.localPosition.y, y);
    EXPECT_TRUE(anim->isPlaying());
}

TEST(AnimatorTest, ParametersByNameAndTypeAndTriggersClearEachFrame) {
    World world;
    auto* a = world.createObject("doors")->addComponent<Animator>();
    a->addParameter("open", AnimatorParameterType::Bool);
    a->addParameter("speed", AnimatorParameterType::Float, 1.0f);
    a->addParameter("go", AnimatorParameterType::Trigger);
    a->stateNames = {"Idle", "Open"};
    world.runFrame();
    EXPECT_EQ(a->currentState(), "Idle");
    a->setBool("open", true);
    a->setFloat("speed", 2.5f);
    EXPECT_TRUE(a->getBool("open"));
    EXPECT_FLOAT_EQ(a->getFloat("speed"), 2.5f);
    {
        LogCapture log;
        a->setFloat("open", 3.0f);  // wrong type
        a->setInteger("missing", 1);
        EXPECT_EQ(log.count(LogLevel::Warning), 2);
        EXPECT_TRUE(log.contains("Parameter 'missing' does not exist."));
    }
    a->setTrigger("go");
    // Index 2 is "go", the third parameter added. A set trigger is stored as 1 until the next
    // frame clears it.
    EXPECT_FLOAT_EQ(a->parameters[2].value, 1.0f);
    world.runFrame();
    EXPECT_FLOAT_EQ(a->parameters[2].value, 0.0f);
    a->play("Open");
    EXPECT_EQ(a->currentState(), "Open");
    {
        LogCapture log;
        a->play("Nowhere");
        EXPECT_EQ(a->currentState(), "Open");
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
    }
}

TEST(ParticleEmitterTest, RangesAndSteadyCount) {
    ParticleEmitter e;
    e.setRanges(0.01f, 0.04f, 1, 1, 3000, 4000);
    EXPECT_FLOAT_EQ(e.steadyParticleCount(), 3500.0f);
    e.emit = false;
    EXPECT_FLOAT_EQ(e.steadyParticleCount(), 0.0f);
}
