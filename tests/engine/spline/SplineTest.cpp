/*
 * Tests a curve through control points that is queried by distance along it, and a controller that
 * moves an object along such a curve. The spline tests compare lengths, points and tangents with
 * shapes whose answers are known, mainly straight lines and a quarter circle, then turn to
 * far-off, overflowing and changing points. The controller tests share a fixture with a straight
 * spline 100 long on the z axis, so distance and z are the same number there. Running a frame sets
 * the frame time; a separate refresh() does the moving.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265358979f;

// Spaces the points evenly by angle from (radius, 0, 0) to (0, 0, radius) in the xz plane; 9
// points lie 11.25 degrees apart. It needs at least 2 points, as a single one would make the angle
// 0 / 0.
std::vector<glm::vec3> quarterCircle(float radius, int points) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < points; ++i) {
        float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(points - 1);
        out.emplace_back(radius * std::cos(a), 0.0f, radius * std::sin(a));
    }
    return out;
}

// Compares axis by axis, so tol bounds the error in each component rather than the distance
// between the points.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
}  // namespace

TEST(Spline, LengthOfStraightsAndCurves) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        float length;
        float tol;
    };
    // Fewer than two points make no curve and must give exactly 0. The sloped case adds two steps
    // of 50 (30 up, 40 along). Quarter circles are compared with radius * pi / 2, 157.08 for
    // radius 100; with 5 points the tolerance is wider, because 22.5 degrees between points leave
    // the curve further from a true circle.
    std::vector<Case> cases = {
        {"no points", {}, 0.0f, 0.0f},
        {"one point", {{5, 5, 5}}, 0.0f, 0.0f},
        {"two points", {{0, 0, 0}, {300, 0, 400}}, 500.0f, 1e-3f},
        {"collinear, uneven spacing", {{0, 0, 0}, {10, 0, 0}, {100, 0, 0}, {1000, 0, 0}}, 1000.0f, 0.05f},
        {"sloped", {{0, 0, 0}, {0, 30, 40}, {0, 60, 80}}, 100.0f, 1e-2f},
        {"quarter circle r=100", quarterCircle(100.0f, 9), 50.0f * kPi, 0.1f},
        {"quarter circle r=1000, 5 points", quarterCircle(1000.0f, 5), 500.0f * kPi, 8.0f},
    };
    World world;
    for (const auto& c : cases) {
        Spline s(c.points);
        EXPECT_NEAR(s.length(), c.length, c.tol) << c.name;
    }
}

TEST(Spline, PointAndTangentAtDistances) {
    // The segments are 50 and 150 long, so a query has to go by distance and not by a share of the
    // segment count: half the count would be z 50, half the length z 100.
    Spline straight({{0, 0, 0}, {0, 0, 50}, {0, 0, 200}});
    struct Case {
        float distance;
        glm::vec3 point;
    };
    for (const Case& c : std::vector<Case>{{0, {0, 0, 0}},
                                           {25, {0, 0, 25}},
                                           {50, {0, 0, 50}},
                                           {199.5f, {0, 0, 199.5f}},
                                           {-10, {0, 0, 0}},       // clamped to the start
                                           {500, {0, 0, 200}}}) {  // clamped to the end
        expectNear(straight.pointAt(c.distance), c.point, 0.05f, "straight point");
        expectNear(straight.tangentAt(c.distance), {0, 0, 1}, 1e-3f, "straight tangent");
    }

    Spline arc(quarterCircle(100.0f, 9));
    const float len = arc.length();
    // Nine points make 8 segments, so 0.2 falls in the second and 0.8 in the seventh.
    for (float f : {0.2f, 0.25f, 0.5f, 0.75f, 0.8f}) {  // away from the end segments
        glm::vec3 p = arc.pointAt(f * len);
        EXPECT_NEAR(glm::length(p), 100.0f, 0.1f) << "on the circle at " << f;
        // At f = 0.5 the angle is 45 degrees and the tangent (-0.707, 0, 0.707), the direction of
        // growing angle. The perpendicular check alone would also accept the reversed tangent; the
        // last check rules that out.
        float expectedAngle = 0.5f * kPi * f;  // arc length is proportional to angle
        EXPECT_NEAR(std::atan2(p.z, p.x), expectedAngle, 2e-3f) << "angle at " << f;
        glm::vec3 t = arc.tangentAt(f * len);
        EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(t, p / 100.0f), 0.0f, 0.01f) << "tangent perpendicular to radius at " << f;
        EXPECT_GT(glm::dot(t, glm::vec3(-std::sin(expectedAngle), 0, std::cos(expectedAngle))), 0.99f);
    }
    // The ends leave along their end segments.
    glm::vec3 firstChord = glm::normalize(arc.points()[1] - arc.points()[0]);
    EXPECT_GT(glm::dot(arc.tangentAt(0.0f), firstChord), 0.9999f);
    expectNear(arc.pointAt(len), {0, 0, 100}, 1e-3f, "end point");
    // Point 4 is the middle one of the 9, so symmetry puts it at half the length.
    EXPECT_NEAR(arc.distanceOfPoint(4), len / 2.0f, 0.05f);
    // The point is lifted 3 units straight out of the arc's plane, which leaves the nearest place
    // on the curve at 123.
    EXPECT_NEAR(arc.nearestDistance(arc.pointAt(123.0f) + glm::vec3(0, 3, 0)), 123.0f, 0.05f);
}

// Far from the origin (800,000 units out, where floats lie 0.06 apart) a short curve turns as the
// same curve does at the origin: a switch's connecting track of 20-unit segments leaves along its
// track wherever the line runs.
TEST(Spline, TangentsFarFromTheOriginAreTheTangentsNearIt) {
    const std::vector<glm::vec3> shape{{0, 0, 0}, {0.3f, 0, 20}, {4.7f, 0, 40}, {5, 0, 60}};
    std::vector<glm::vec3> moved;
    // The shifted z values are exact in float, so both splines have the same shape and a
    // difference in tangents comes from the spline's own arithmetic.
    for (const glm::vec3& p : shape) moved.push_back(p + glm::vec3(0, 0, 800'000.0f));
    Spline near(shape);
    Spline far(moved);
    for (float f : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
        expectNear(far.tangentAt(f * near.length()), near.tangentAt(f * near.length()), 0.02f, "tangent");
}

TEST(Spline, PointsBeyondFloatRangeAnswerWithoutOverflow) {
    // Chords overflow to infinity, so the distance table holds infinities and the parameters
    // interpolated from it are not numbers; every query must still answer (the sanitizer build
    // checks the float-to-int conversions).
    Spline far({{0, 0, 0}, {3e38f, 0, 0}, {-3e38f, 0, 0}, {0, 3e38f, 0}});
    for (float d : {0.0f, 1.0f, 1e30f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        (void)far.pointAt(d);
        // A NaN length fails EXPECT_NEAR as well, so this rules out a NaN tangent along with a
        // zero one.
        EXPECT_NEAR(glm::length(far.tangentAt(d)), 1.0f, 1e-4f) << d;
    }
    (void)far.nearestDistance({1, 2, 3});
    (void)far.distanceOfPoint(2);
}

TEST(Spline, RebuildsWhenItsPointsMove) {
    World world;
    Spline data({{0, 0, 0}, {100, 0, 0}});
    auto v0 = data.version();
    EXPECT_EQ(data.version(), v0);  // queries alone do not rebuild
    // The length asked for next must already come from the new point, without a call to rebuild in
    // between; the changed version() lets a holder of the old number notice.
    data.setPoint(1, {200, 0, 0});
    EXPECT_NEAR(data.length(), 200.0f, 1e-3f);
    EXPECT_NE(data.version(), v0);
    data.addPoint({260, 0, 0});
    EXPECT_NEAR(data.length(), 260.0f, 0.01f);

    // Points taken from the object's children follow the children.
    Object* o = world.createObject("track");
    auto* s = o->addComponent<Spline>();
    s->setPointsFromChildren(true);
    for (int i = 0; i < 3; ++i)
        world.createObject("CP000" + std::to_string(i), o)->transform.localPosition = {0, 0, 10.0f * i};
    EXPECT_NEAR(s->length(), 20.0f, 1e-3f);
    // No spline method is called here, so the spline has to notice the moved child by itself when
    // next asked: z values 0, 10 and 40 give length 40.
    o->childAt(2)->transform.localPosition = {0, 0, 40};
    EXPECT_NEAR(s->length(), 40.0f, 1e-2f);
    o->transform.localPosition = {5, 0, 0};  // moving the parent moves every child
    expectNear(s->pointAt(0.0f), {5, 0, 0}, 1e-4f, "moved with the parent");
    o->childAt(1)->setActive(false);  // inactive children are no control points
    EXPECT_EQ(s->pointCount(), 2);
}

namespace {
// gtest builds a new fixture for each test, so each starts with a world of its own, in which the
// frame time is 0 until a frame has run.
struct ControllerFixture : ::testing::Test {
    World world;  // fixed frame time 1/60 s
    Object* line = nullptr;
    Spline* spline = nullptr;
    SplineController* ctl = nullptr;
    void SetUp() override {
        line = world.createObject("line");
        spline = line->addComponent<Spline>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 100}});
        ctl = world.createObject("point")->addComponent<SplineController>();
        ctl->setSpline(spline);
    }
    float z() const { return ctl->object().transform.position().z; }
};
}  // namespace

TEST_F(ControllerFixture, RefreshMovesBySpeedTimesFrameTimeAndClampsAtTheEnds) {
    struct Case {
        const char* name;
        float start;
        float speed;
        SplineDirection direction;
        int frames;
        float expected;
    };
    // One frame moves speed / 60 units: at 60 that is 1 unit, so 30 frames lead from 10 to 40. At
    // 600 it is 10 units, so 95 would reach 105 in the first frame and is held at 100. Speed 0
    // still places the object, which is how 250 ends at 100.
    std::vector<Case> cases = {
        {"forward", 10, 60, SplineDirection::Forward, 30, 40},
        {"negative speed counts as its magnitude", 10, -60, SplineDirection::Forward, 30, 40},
        {"backward", 50, 60, SplineDirection::Backward, 30, 20},
        {"across the end: clamped", 95, 600, SplineDirection::Forward, 3, 100},
        {"across the start: clamped", 5, 600, SplineDirection::Backward, 3, 0},
        {"speed 0 only places", 33, 0, SplineDirection::Forward, 5, 33},
        {"outside the spline: clamped when placed", 250, 0, SplineDirection::Backward, 1, 100},
    };
    for (const auto& c : cases) {
        ctl->setPosition(c.start);
        ctl->setSpeed(c.speed);
        ctl->setDirection(c.direction);
        for (int i = 0; i < c.frames; ++i) {
            world.runFrame();  // sets the frame time
            ctl->refresh();
        }
        EXPECT_NEAR(ctl->position(), c.expected, 1e-3f) << c.name;
        EXPECT_NEAR(z(), c.expected, 1e-2f) << c.name;
    }
    // Standing at the end: going on forward keeps it there, turning round moves it back.
    ctl->setPosition(100);
    ctl->setSpeed(60);
    ctl->setDirection(SplineDirection::Forward);
    // No frame is run here, so refresh() goes by the 1/60 s left from the loop: forward stays at
    // 100, backward gives 99.
    ctl->refresh();
    EXPECT_FLOAT_EQ(ctl->position(), 100.0f);
    ctl->setDirection(SplineDirection::Backward);
    ctl->refresh();
    EXPECT_NEAR(ctl->position(), 99.0f, 1e-3f);
}

TEST_F(ControllerFixture, StandsStillAtTimeScaleZeroAndFacesAlongTheSpline) {
    ctl->setPosition(10);
    ctl->setSpeed(60);
    Time::setTimeScale(0.0f);
    world.runFrame();
    ctl->refresh();
    EXPECT_FLOAT_EQ(ctl->position(), 10.0f);
    Time::setTimeScale(1.0f);
    EXPECT_NEAR(glm::dot(ctl->object().transform.forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST_F(ControllerFixture, SwitchingSplineKeepsThePositionOnTheNewSpline) {
    auto* branch =
        world.createObject("branch")->addComponent<Spline>(std::vector<glm::vec3>{{10, 0, 0}, {10, 0, 30}});
    ctl->setPosition(20);
    ctl->setSpeed(60);
    ctl->refresh();  // placed on the first spline (frame time still 0: no movement yet)
    // The position carries over as a distance, not as a share of the length: 20 of 100 becomes 20
    // of 30, and one frame at speed 60 makes it 21. Scaled by length it would have started at 6.
    ctl->setSpline(branch);
    world.runFrame();
    ctl->refresh();
    EXPECT_EQ(ctl->spline(), branch);
    EXPECT_NEAR(ctl->position(), 21.0f, 1e-3f);
    expectNear(ctl->object().transform.position(), {10, 0, 21}, 1e-2f, "on the branch");
    // A position beyond the new spline's length is clamped there.
    ctl->setPosition(80);
    ctl->setSpeed(0);
    ctl->refresh();
    EXPECT_NEAR(ctl->position(), 30.0f, 1e-3f);
    // A destroyed spline leaves the controller without one; refresh does nothing.
    branch->object().destroy();
    world.runFrame();
    EXPECT_EQ(ctl->spline(), nullptr);
    ctl->refresh();
    EXPECT_NEAR(ctl->position(), 30.0f, 1e-3f);
}

TEST_F(ControllerFixture, AStandingPointIsPlacedAgainWhenAnythingItHangsOnMoves) {
    Object* holder = world.createObject("holder");
    // With a parent the world position depends on holder too, so a controller that skipped its
    // work while its own distance stayed the same would miss that move.
    ctl->object().setParent(holder);
    ctl->setPosition(30);
    ctl->refresh();
    struct Case {
        const char* name;
        std::function<void()> change;
        glm::vec3 expected;
    };
    // The cases run in order on the same objects and their changes stay, so holder is still at x =
    // 3 in the last one. There the spline becomes sqrt(10 * 10 + 100 * 100) = 100.5 long, and
    // distance 30 lies 0.2985 of the way along it, at y 2.985 and z 29.85.
    std::vector<Case> cases = {
        {"nothing changed", [] {}, {0, 0, 30}},
        {"moved by hand",
         [&] {
             ctl->object().transform.setPosition({7, 7, 7});
         },
         {0, 0, 30}},
        {"turned by hand",
         [&] {
             ctl->object().transform.setEulerAngles({0, 90, 0});
         },
         {0, 0, 30}},
        {"its parent moved",
         [&] {
             holder->transform.localPosition = {3, 0, 0};
         },
         {0, 0, 30}},
        {"the spline's points changed",
         [&] {
             spline->setPoint(1, {0, 10, 100});
         },
         {0, 2.985f, 29.85f}},
    };
    for (const auto& c : cases) {
        c.change();
        ctl->refresh();  // speed 0: only places
        expectNear(ctl->object().transform.position(), c.expected, 0.05f, c.name);
        EXPECT_NEAR(glm::dot(ctl->object().transform.forward(), spline->tangentAt(30)), 1.0f, 1e-4f)
            << c.name;
    }
}
