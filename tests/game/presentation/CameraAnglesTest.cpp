// The driving camera's view set-ups, its look-around and orbit limits, the wheel zoom and the cab
// shake.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/cab/PlayerStopHook.h"
#include "game/presentation/AngleClass.h"
#include "game/presentation/CamRotate.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/MouseOrbit.h"
#include "game/presentation/PinchZoom.h"

namespace {
using T = CameraPermitType;
using B = AngleSetup::Behaviour;
}  // namespace

TEST(CameraAngles, EveryViewTypeHasItsSetUp) {
    // Fields that a behaviour has no use for are expected to be 0: the angle limits for Follow,
    // LookAt and Rig, and the distance and height for LookAround.
    struct Row {
        T type;
        B behaviour;
        float distance, height;
        float xMin, xMax, yMin, yMax;
        float nearClip;
        bool shake;
    };
    const Row rows[] = {
        {T::BirdEye, B::Follow, 5, 45, 0, 0, 0, 0, 0.1f, false},
        {T::Signal, B::LookAt, 0, 0, 0, 0, 0, 0, 0.1f, false},
        {T::Cabin, B::LookAround, 0, 0, -89, 90, -90, 45, 0.1f, true},
        {T::Driver, B::LookAround, 0, 0, -89, 90, -90, 45, 0.1f, true},
        {T::Front, B::Rig, 0.1f, 0, 0, 0, 0, 0, 0.1f, false},
        {T::Pantograph, B::Follow, 2, 0.4f, 0, 0, 0, 0, 0.1f, false},
        {T::EngineSide, B::Follow, 1, 0.4f, 0, 0, 0, 0, 0.1f, false},
        {T::Reverse, B::Follow, 0.1f, 0, 0, 0, 0, 0, 0.1f, false},
        {T::ViewingArea, B::LookAround, 0, 0, -89, 90, -90, 45, 0.1f, true},
        {T::DoorPassage, B::LookAround, 0, 0, -179, 180, -90, 45, 0.1f, false},
        {T::Side, B::Follow, 0.2f, 0, 0, 0, 0, 0, 0.1f, false},
        {T::Wheel, B::Follow, 1, 0, 0, 0, 0, 0, 0.1f, false},
        {T::Seated, B::LookAround, 0, 0, -29, 30, -29, 30, 0.1f, false},
        {T::Standing, B::LookAround, 0, 0, -179, 180, -90, 45, 0.1f, false},
        {T::Washroom, B::LookAround, 0, 0, -179, 180, -90, 45, 0.05f, false},
        {T::CargoTop, B::Follow, 1, 0, 0, 0, 0, 0, 0.1f, false},
        {T::Resto1, B::LookAround, 0, 0, -179, 180, -90, 45, 0.05f, false},
        {T::Resto2, B::LookAround, 0, 0, -179, 180, -90, 45, 0.05f, false},
        {T::Resto3, B::LookAround, 0, 0, -179, 180, -90, 45, 0.05f, false},
        {T::Escalator, B::LookAround, 0, 0, -89, 90, -90, 45, 0.1f, false},
        {T::Platform, B::LookAround, 0, 0, -89, 90, -90, 45, 0.1f, false},
        {T::Counter, B::LookAround, 0, 0, -89, 90, -90, 45, 0.1f, false},
        {T::Passenger, B::Follow, 0.01f, 0, 0, 0, 0, 0, 0.1f, false},
        {T::StationStop, B::LookAround, 0, 0, -179, 180, -90, 45, 0.1f, false},
        {T::Dynamic, B::Follow, 12.4f, 0.4f, 0, 0, 0, 0, 0.1f, false},
        {T::Orbit, B::Orbit, 10, 0, -360, 360, 10, 60, 0.1f, false},
    };
    // Catches a row that is dropped by accident. The table is written by hand, so a new view type
    // needs its own row and a new count here.
    ASSERT_EQ(std::size(rows), 26u);
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        const AngleSetup s = AngleClass::setupFor(r.type);
        EXPECT_EQ(s.behaviour, r.behaviour);
        EXPECT_FLOAT_EQ(s.distance, r.distance);
        EXPECT_FLOAT_EQ(s.height, r.height);
        EXPECT_FLOAT_EQ(s.xMin, r.xMin);
        EXPECT_FLOAT_EQ(s.xMax, r.xMax);
        EXPECT_FLOAT_EQ(s.yMin, r.yMin);
        EXPECT_FLOAT_EQ(s.yMax, r.yMax);
        EXPECT_FLOAT_EQ(s.nearClip, r.nearClip);
        EXPECT_EQ(s.shake, r.shake);
        // detailedInterior has no column of its own because it must match shake, which is true for
        // Cabin, Driver and ViewingArea alone.
        EXPECT_EQ(s.detailedInterior, r.shake) << "the cab views show the detailed interior";
    }
}

TEST(CameraAngles, LookAroundAndOrbitKeepTheirLimits) {
    engine::World world;
    auto* look = world.createObject("cam")->addComponent<CamRotate>();
    // x += 0.02 × 100 × 40 × 0.5 = 40, y -= 0.02 × 100 × 20 × 0.5 = 20
    look->turn(100.0f, 100.0f);
    EXPECT_FLOAT_EQ(look->x, 40.0f);
    EXPECT_FLOAT_EQ(look->y, -20.0f);
    // From 40 and -20 this turn asks for 40 + 80 = 120 and -20 + 100 = 80, so both angles are cut
    // to their upper limits.
    look->turn(200.0f, -500.0f);
    EXPECT_FLOAT_EQ(look->x, 90.0f);
    EXPECT_FLOAT_EQ(look->y, 45.0f);
    // The angle is brought back by a full circle before it is limited: -400 becomes -40 and 370
    // becomes 10. Limiting alone would give -360 and 90.
    EXPECT_FLOAT_EQ(CamRotate::ClampAngle(-400.0f, -360.0f, 360.0f), -40.0f);
    EXPECT_FLOAT_EQ(CamRotate::ClampAngle(370.0f, -89.0f, 90.0f), 10.0f);

    engine::Object* target = world.createObject("target");
    auto* orbit = world.createObject("orbit")->addComponent<MouseOrbit>();
    orbit->Target = target;
    orbit->yMinLimit = 10.0f, orbit->yMaxLimit = 60.0f, orbit->xMinLimit = -360.0f, orbit->xMaxLimit = 360.0f;
    orbit->x = 0.0f, orbit->y = 30.0f;
    // A positive vertical drag lowers y. This one would take it from 30 far below the limit, so it
    // stops at 10.
    orbit->orbit(0.0f, 1000.0f, 100.0f, 1280.0f);
    EXPECT_FLOAT_EQ(orbit->y, 10.0f);
    // The test sets no distance, so this checks the default of 10: after a drag the camera must
    // still sit exactly that far from its target.
    EXPECT_NEAR(glm::length(orbit->transform().position() - target->transform.position()), 10.0f, 1e-4f);
    const float before = orbit->x;
    // 1280 / 1.2 is about 1066.7, five sixths of the width. The edge itself already belongs to the
    // blocked strip, so a drag of 500 leaves x alone.
    orbit->orbit(500.0f, 0.0f, 1280.0f / 1.2f, 1280.0f);
    EXPECT_FLOAT_EQ(orbit->x, before) << "the right sixth of the screen does not turn the orbit";
}

TEST(CameraAngles, TheWheelZoomsBetweenThirtyAndSixtyDegrees) {
    engine::World world;
    engine::Object* o = world.createObject("cam");
    auto* camera = o->addComponent<engine::Camera>();
    auto* zoom = o->addComponent<PinchZoom>();
    camera->fieldOfView = 45.0f;
    zoom->wheel(1.0f);  // fingers spread by 10 px: 3 degrees nearer
    EXPECT_FLOAT_EQ(camera->fieldOfView, 42.0f);
    // Two steps the other way widen the view again by 2 × 3 degrees, from 42 to 48.
    zoom->wheel(-2.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 48.0f);
    // Both turns overshoot by far: 48 - 150 would be -102 and stops at 30, then 30 + 150 would be
    // 180 and stops at 60.
    for (float n : {50.0f, -50.0f}) {
        zoom->wheel(n);
        EXPECT_FLOAT_EQ(camera->fieldOfView, n > 0 ? 30.0f : 60.0f);
    }
}

TEST(CameraShakeTest, StaysInsideItsBoxAndWaitsWhileTheTrainStands) {
    engine::World world;
    auto* shake = world.createObject("cam")->addComponent<CameraShake>();
    // The intensity doubles between standing and top speed, from 0.002 to 0.004. The second
    // argument is the top speed.
    EXPECT_FLOAT_EQ(CameraShake::intensityFor(0.0f, 400.0f), 0.002f);
    EXPECT_FLOAT_EQ(CameraShake::intensityFor(400.0f, 400.0f), 0.004f);
    bool stands = true;
    float speed = 400.0f;
    // The hooks are static and two of them refer to this test's locals, so changing stands or
    // speed takes effect at the next call, and the hooks must not outlive the test.
    PlayerStopHook::playerStands = [&] { return stands; };
    PlayerStopHook::playerSpeed = [&] { return speed; };
    PlayerStopHook::playerTopSpeed = [] { return 400.0f; };
    shake->startShaking();
    world.runFrames(30);
    EXPECT_EQ(shake->transform().localPosition, glm::vec3(0.0f)) << "no movement while standing";
    stands = false;
    int sides = 0;
    glm::vec3 last = shake->transform().localPosition;
    for (int i = 0; i < 10000; ++i) {
        world.runFrame();
        const glm::vec3 p = shake->transform().localPosition;
        // The box is 0.004 to each side, the intensity at 400 of 400, with a little room for
        // rounding.
        for (int a = 0; a < 3; ++a) ASSERT_LE(std::fabs(p[a]), 0.004f + 1e-6f) << "sample " << i;
        // A negative product means that z changed its sign between two frames, so the camera
        // crossed the middle. A frame that lands exactly on 0 is not counted.
        if (p.z * last.z < 0.0f) ++sides;
        last = p;
    }
    EXPECT_GT(sides, 100) << "each movement heads to the other side";
    shake->stopShaking();
    // The position is read after the stop, so the check asks for no further movement and leaves
    // open where the camera comes to rest.
    const glm::vec3 stopped = shake->transform().localPosition;
    world.runFrames(10);
    EXPECT_EQ(shake->transform().localPosition, stopped);
    // Drops the lambdas before the locals they refer to go out of scope.
    PlayerStopHook::reset();
}
