// The spline placement tool: the result's control points beside the source at the offset, and the
// height ramp, as tables; and where it stops when the splines do not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "game/track/SplineItemPlacement.h"

namespace {

using engine::Object;

// A source spline made straight from coordinates, a result spline whose control points are child
// objects, and the tool linked to both and to a follower controller. The tests set the tool's
// fields, call it directly and read the child objects' positions.
struct PlacementScene {
    engine::World world;
    engine::Spline* source = nullptr;
    engine::Spline* result = nullptr;
    SplineItemPlacement* tool = nullptr;
    std::vector<Object*> resultPoints;

    // resultY raises the parent of the result points, which lets a test tell local heights from
    // world heights. The source may be empty when only heights are tested.
    PlacementScene(const std::vector<glm::vec3>& sourcePoints, int resultCount, float resultY = 0.0f) {
        source = engine::createObject("Source")->addComponent<engine::Spline>(sourcePoints);
        Object* r = engine::createObject("Result");
        r->transform.localPosition = {0.0f, resultY, 0.0f};
        for (int i = 0; i < resultCount; ++i) {
            Object* p = engine::createObject("P" + std::to_string(i), r);
            // The points start around x = 100, well away from where the tests expect them, so a
            // point the tool failed to move can't pass by chance.
            p->transform.localPosition = {100.0f + static_cast<float>(i), 0.0f,
                                          -7.0f * static_cast<float>(i)};
            resultPoints.push_back(p);
        }
        result = r->addComponent<engine::Spline>();
        // The children have to exist by now, as the spline takes its control points from them.
        result->setPointsFromChildren(true);
        Object* t = engine::createObject("Tool");
        tool = t->addComponent<SplineItemPlacement>();
        tool->sourceSpline.reset(source);
        tool->resultSpline.reset(result);
        tool->temp.reset(engine::createObject("Follower")->addComponent<engine::SplineController>());
    }
};

// One row of the offset table. The expected place of a point is its source point plus sideways
// times ofset, so a negative ofset puts it on the left. For example, point 1 of the +x row is (15,
// 2, 0) + (0, 0, -1) * 5 = (15, 2, -5).
struct OffsetCase {
    const char* name;
    std::vector<glm::vec3> source;
    float ofset;
    glm::vec3 sideways;  // the unit right-hand direction along the (straight) source
};

TEST(SplineItemPlacement, PutsEachPointBesideTheSourceAtTheOffset) {
    const std::vector<glm::vec3> alongZ{{0, 0, 0}, {0, 0, 10}, {0, 0, 25}, {0, 0, 40}};
    const std::vector<glm::vec3> alongX{{0, 2, 0}, {15, 2, 0}, {30, 2, 0}, {45, 2, 0}};
    const std::vector<glm::vec3> backwards{{0, 0, 0}, {0, 0, -10}, {0, 0, -20}, {0, 0, -30}};
    // The rows turn the source through several headings, so a tool that shifted along a fixed
    // world axis would pass some and fail others. The +x row is also raised to y = 2, to show that
    // the result takes on the source's height.
    const OffsetCase cases[] = {
        {"along +z, default offset", alongZ, 5.0f, {1, 0, 0}},
        {"along +z, to the left", alongZ, -3.0f, {1, 0, 0}},
        {"along +z, no offset", alongZ, 0.0f, {1, 0, 0}},
        {"along +x, raised", alongX, 5.0f, {0, 0, -1}},
        {"along -z", backwards, 2.5f, {-1, 0, 0}},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementScene scene(c.source, 4);
        scene.tool->ofset = c.ofset;
        engine::LogCapture log;
        scene.tool->setObjects();
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 expected = c.source[static_cast<std::size_t>(i)] + c.sideways * c.ofset;
            EXPECT_LT(
                glm::length(scene.resultPoints[static_cast<std::size_t>(i)]->transform.position() - expected),
                1e-3f)
                << "point " << i;
        }
        // Reading the curve itself, and not just the child objects, shows that the result spline
        // was rebuilt from the moved points.
        EXPECT_LT(glm::length(scene.result->pointAt(0.0f) - (c.source[0] + c.sideways * c.ofset)), 1e-3f);
        EXPECT_FALSE(log.contains("different Splines assigned"));
        // The message comes only with the next frame after a full pass, hence the check on each
        // side of runFrame. After a pass that stops early it doesn't come at all, as the
        // short-source test shows.
        scene.world.runFrame();
        EXPECT_TRUE(log.contains("different Splines assigned"));
    }
}

TEST(SplineItemPlacement, OnACurveEachPointLiesSquareToTheSourceAtTheOffset) {
    std::vector<glm::vec3> arc;
    for (int i = 0; i <= 8; ++i) {
        // Points on a circle of radius 100, 0.2 rad or 20 units of arc apart, starting at the
        // origin along +x and bending towards +z. There are nine of them for six result points, so
        // a source with points to spare is covered too.
        const float a = static_cast<float>(i) * 0.2f;
        arc.push_back({100.0f * std::sin(a), 0.0f, 100.0f * (1.0f - std::cos(a))});
    }
    PlacementScene scene(arc, 6);
    scene.tool->ofset = 4.0f;
    scene.tool->setObjects();
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 s = arc[static_cast<std::size_t>(i)];
        const glm::vec3 d = scene.resultPoints[static_cast<std::size_t>(i)]->transform.position() - s;
        // The sideways direction differs at each point here, so the offset is checked through the
        // source's own tangent instead of a fixed vector.
        const glm::vec3 tangent = scene.source->tangentAt(scene.source->distanceOfPoint(i));
        EXPECT_NEAR(glm::length(d), 4.0f, 1e-3f) << "point " << i;
        EXPECT_NEAR(glm::dot(d, tangent), 0.0f, 1e-3f) << "point " << i;
        // The length and the dot product would also hold on the left side; the sign of the cross
        // product settles it. With a tangent of +z and an offset of 4 along +x, its y is 1 * 4 =
        // 4, while the left side would give -4.
        EXPECT_NEAR(glm::cross(tangent, d).y, 4.0f, 1e-3f) << "point " << i << " lies to the right";
    }
}

// Three source points serve five result points. Points 0 to 2 are placed, point 3 finds no partner
// and logs the error, and the pass ends there, so point 4 keeps its position exactly. Work done
// before the stop is not undone: point 2 stays at (5, 0, 20).
TEST(SplineItemPlacement, AShortSourceStopsAtTheFirstMissingPoint) {
    PlacementScene scene({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 5);
    const glm::vec3 untouched = scene.resultPoints[4]->transform.position();
    engine::LogCapture log;
    scene.tool->setObjects();
    EXPECT_LT(glm::length(scene.resultPoints[2]->transform.position() - glm::vec3(5, 0, 20)), 1e-3f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no control point 3 for 'P3'"));
    EXPECT_EQ(scene.resultPoints[4]->transform.position(), untouched);
    scene.world.runFrame();
    EXPECT_FALSE(log.contains("different Splines assigned"));
}

// One row of the ramp table: n points, the ramp's heights and point range, the local y expected at
// each point, and the step as the tool logs it.
struct RampCase {
    int n;
    float minHeight, maxHeight;
    int startPoint, endPoint;
    std::vector<float> heights;
    const char* perHeight;
};

TEST(SplineItemPlacement, HeightRampAsATable) {
    // The step is (maxHeight - minHeight) / n, divided by the number of points and not by the
    // ramp's length. Points before startPoint get minHeight, those from endPoint on get maxHeight,
    // and point i between them gets minHeight + (i - startPoint) * step. In the second row the
    // step is (7 - 1) / 6 = 1, so points 2 and 3 get 1 and 2, and point 4 jumps to 7.
    const RampCase cases[] = {
        {5, 0, 10, 0, 5, {0, 2, 4, 6, 8}, "perHeight: 2"},    // the last point one step below the top
        {6, 1, 7, 2, 4, {1, 1, 1, 2, 7, 7}, "perHeight: 1"},  // a short ramp jumps to the top
        {4, 0, 8, 0, 0, {8, 8, 8, 8}, "perHeight: 2"},
        {4, 0, 8, 4, 4, {0, 0, 0, 0}, "perHeight: 2"},
        {3, 2, 2, 1, 3, {2, 2, 2}, "perHeight: 0"},
        {4, 10, 0, 0, 4, {10, 7.5f, 5, 2.5f}, "perHeight: -2.5"},
        {8, -4, 4, 2, 6, {-4, -4, -4, -3, -2, -1, 4, 4}, "perHeight: 1"},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " points, " << c.minHeight << " to " << c.maxHeight
                                        << " over " << c.startPoint << ".." << c.endPoint);
        // The parent stands at y = 3, so a tool that wrote world heights would miss each expected
        // local value by 3.
        PlacementScene scene({}, c.n, 3.0f);
        // Kept from before the call, to show that setHeight changes y and leaves x and z alone.
        std::vector<glm::vec2> xz;
        for (Object* p : scene.resultPoints)
            xz.push_back({p->transform.localPosition.x, p->transform.localPosition.z});
        scene.tool->minHeight = c.minHeight;
        scene.tool->maxHeight = c.maxHeight;
        scene.tool->startPoint = c.startPoint;
        scene.tool->endPoint = c.endPoint;
        engine::LogCapture log;
        scene.tool->setHeight();
        EXPECT_TRUE(log.contains(c.perHeight)) << log.text();
        for (int i = 0; i < c.n; ++i) {
            const glm::vec3 local = scene.resultPoints[static_cast<std::size_t>(i)]->transform.localPosition;
            EXPECT_FLOAT_EQ(local.y, c.heights[static_cast<std::size_t>(i)]) << "point " << i;
            EXPECT_EQ(glm::vec2(local.x, local.z), xz[static_cast<std::size_t>(i)]) << "point " << i;
        }
        EXPECT_NEAR(scene.result->pointAt(0.0f).y, 3.0f + c.heights[0], 1e-4f)
            << "heights are local to the parent";
    }
}

// endPoint 6 lies beyond the four points. With minHeight left unset, the step is 4 / 4 = 1: point
// 0 lies before the ramp and gets 0, points 1 to 3 get 0, 1 and 2, and the search for point 4 logs
// the error. The heights already set remain.
TEST(SplineItemPlacement, ARampPastTheLastPointStopsWithAnError) {
    PlacementScene scene({}, 4);
    scene.tool->maxHeight = 4.0f;
    scene.tool->startPoint = 1;
    scene.tool->endPoint = 6;
    engine::LogCapture log;
    scene.tool->setHeight();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no control point 4"));
    std::vector<float> heights;
    for (Object* p : scene.resultPoints) heights.push_back(p->transform.localPosition.y);
    EXPECT_EQ(heights, (std::vector<float>{0, 0, 1, 2}));
}

}  // namespace
