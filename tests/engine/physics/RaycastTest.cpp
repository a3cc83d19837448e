/*
 * Checks ray and point queries against box and sphere colliders, and the arithmetic of
 * axis-aligned bounds. The ray tests place colliders in a fresh world through the fixture's
 * helper, then cast with a direction along one axis, so the expected distances follow from
 * positions and half sizes. One hit structure is reused within a test, and its fields are read
 * after a cast that returned true.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {
struct RaycastFixture : ::testing::Test {
    World world;
    // The position is the centre of the box. With the default size of 1 it reaches half a unit to
    // each side.
    BoxCollider* box(const char* name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
        Object* o = world.createObject(name);
        o->transform.localPosition = at;
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        return c;
    }
};
}  // namespace

TEST_F(RaycastFixture, NearestBoxIsHitWithPointNormalAndDistance) {
    // The far box is created first, so returning the first collider found would not pass. The near
    // one spans z 9 to 11, giving a distance of 9 and a normal facing back along the ray.
    box("far", {0, 0, 20});
    BoxCollider* nearBox = box("near", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.object()->name, "near");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(Physics::raycastAll(world, Ray({0, 0, 0}, {0, 0, 1})).size(), 2u);
}

TEST_F(RaycastFixture, MissesLimitsTriggersAndInactiveObjects) {
    // This box spans z 9.5 to 10.5 and y -0.5 to 0.5, so a ray limited to 5 ends before it and one
    // at height 2 passes over it.
    BoxCollider* b = box("b", {0, 0, 10});
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, -1}), hit));       // behind
    EXPECT_FALSE(Physics::raycast(world, Ray({0, 2, 0}, {0, 0, 1}), hit));        // passes above
    EXPECT_FALSE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), hit, 5.0f));  // too short
    b->isTrigger = true;
    EXPECT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Triggers are hit by default; false as the last argument leaves them out.
    EXPECT_FALSE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), hit, Physics::infinity, false));
    b->layer = 5;  // the heads-up layer
    // The mask has one bit per layer number. ~(1u << 5) admits the layers other than 5, and 1u <<
    // 5 admits just that one.
    EXPECT_FALSE(
        Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), hit, Physics::infinity, true, ~(1u << 5)));
    EXPECT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), hit, Physics::infinity, true, 1u << 5));
    b->object().setActive(false);
    EXPECT_FALSE(Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), hit));
}

TEST_F(RaycastFixture, RotatedScaledBoxesAndSpheres) {
    BoxCollider* b = box("turned", {10, 0, 0}, {1, 1, 4});
    b->object().transform.setLocalEulerAngles({0, 90, 0});  // the long side now lies along x
    b->object().transform.localScale = {1, 1, 2};           // 8 long in world x
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {1, 0, 0}), hit));
    // The centre at 10 less half of the 8-unit length puts the near face at 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(b->bounds().size().x, 8.0f, 1e-4f);

    Object* s = world.createObject("ball");
    s->transform.localPosition = {0, 10, 0};
    s->addComponent<SphereCollider>()->radius = 2;
    ASSERT_TRUE(Physics::raycast(world, Ray({0, 0, 0}, {0, 1, 0}), hit));
    // The sphere's surface starts at 10 - 2 = 8. The point at height 11 is one unit from the
    // centre, so it lies inside.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    EXPECT_EQ(Physics::overlapPoint(world, {0, 11, 0}).size(), 1u);
}

TEST_F(RaycastFixture, RaysStartingInsideHitAtOnceAndRigidBodiesAreFoundUpwards) {
    BoxCollider* b = box("zone", {0, 0, 0}, {10, 10, 10});
    auto* body = b->object().addComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotation;
    EXPECT_TRUE(hasAll(body->constraints, RigidbodyConstraints::FreezeAll));
    Object* child = world.createObject("part", &b->object());
    auto* inner = child->addComponent<BoxCollider>();
    // The child has no body of its own, so the lookup climbs to its parent's.
    EXPECT_EQ(inner->attachedRigidbody(), body);
    RaycastHit hit;
    // The ray starts inside the zone, which spans -5 to 5. The distance is 0, not the 2 units to
    // the face where it leaves.
    ASSERT_TRUE(Physics::raycast(world, Ray({0, 0, 3}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 0.0f, 1e-5f);
}

TEST(BoundsTest, ContainsIntersectsAndEncapsulates) {
    // The arguments are centre and full size, so this spans -1 to 1 on each axis.
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.contains({1, 1, 1}));  // faces count
    EXPECT_FALSE(b.contains({1.01f, 0, 0}));
    // Centred at 1.5, the other box begins at x 0.5 and overlaps; centred at 2.5 it begins at 1.5
    // and leaves a gap.
    EXPECT_TRUE(b.intersects(Bounds({1.5f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    b.encapsulate(glm::vec3(5, 0, 0));
    // Growing to take in the point moves the max face alone; the min face stays at -1.
    EXPECT_FLOAT_EQ(b.max().x, 5.0f);
    EXPECT_FLOAT_EQ(b.min().x, -1.0f);
}
