/*
 * Checks the triangle geometry built from mesh descriptions: size, normals, ribbon layout,
 * handling of bad input and the content hash. A description is a plain value, and buildGeometry
 * turns it into positions, normals, texture coordinates and indices, which the two helpers and the
 * bounds then examine. Most expected numbers follow from half the width or size around the origin
 * or the given points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {
void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Expects whole triangles, one unit normal and one texture coordinate per vertex, and indices
// within range. An ASSERT that fails leaves this helper alone, so the calling test goes on.
void expectWellFormed(const MeshGeometry& g, const char* what) {
    ASSERT_FALSE(g.indices.empty()) << what;
    EXPECT_EQ(g.indices.size() % 3, 0u) << what;
    EXPECT_EQ(g.normals.size(), g.positions.size()) << what;
    EXPECT_EQ(g.uvs.size(), g.positions.size()) << what;
    for (std::uint32_t i : g.indices) ASSERT_LT(i, g.positions.size()) << what;
    for (const glm::vec3& n : g.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
}
}  // namespace

TEST(MeshTest, PrimitivesHaveTheirSizeAsBounds) {
    struct Case {
        const char* name;
        Mesh mesh;
        glm::vec3 size;
    } cases[] = {
        {"box", Mesh::box({2, 3, 4}), {2, 3, 4}},
        {"cylinder", Mesh::cylinder(1.5f, 4), {1.5f, 4, 1.5f}},
        {"plane", Mesh::plane(10, 6), {10, 0, 6}},
        {"sphere", Mesh::sphere(2), {2, 2, 2}},
    };
    for (const Case& c : cases) {
        MeshGeometry g = buildGeometry(c.mesh);
        expectWellFormed(g, c.name);
        expectNear(g.bounds().size(), c.size, c.name);
        expectNear(g.bounds().center, glm::vec3(0.0f), c.name);
        // localBounds takes the description itself and must agree with the bounds of the built
        // triangles.
        expectNear(localBounds(c.mesh).size(), c.size, c.name);
    }
}

TEST(MeshTest, BoxNormalsPointOutOfEachFace) {
    MeshGeometry g = buildGeometry(Mesh::box({2, 2, 2}));
    // Corners lie at ±1, so with an outward normal such as (1, 0, 0) the product is 1. An inward
    // normal would give -1.
    for (std::size_t i = 0; i < g.positions.size(); ++i)
        EXPECT_NEAR(glm::dot(g.positions[i], g.normals[i]), 1.0f, 1e-5f) << "vertex " << i;
}

TEST(MeshTest, RibbonFollowsItsPointsWithWidthOffsetAndThickness) {
    // An L: 10 units along +z, then 10 along +x, at height 1.
    Mesh m = Mesh::ribbon({{0, 1, 0}, {0, 1, 10}, {0, 1, 10}, {10, 1, 10}}, 2.0f, 0.5f);
    // The corner point is listed twice, so the zero-length step between must not spoil normals or
    // triangles.
    MeshGeometry g = buildGeometry(m);
    expectWellFormed(g, "ribbon");
    Bounds b = g.bounds();
    EXPECT_NEAR(b.max().y, 1.0f, 1e-5f);  // the top lies on the points
    EXPECT_NEAR(b.min().y, 0.5f, 1e-5f);
    // Half the width of 2 is added to each side: the first leg reaches x -1 and the second z 11.
    // The ends stay flush with the first and last point, at z 0 and x 10.
    EXPECT_NEAR(b.min().x, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max().x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.min().z, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max().z, 11.0f, 1e-4f);

    // Offset to the right of travel: along +z the right is +x.
    Mesh rail = Mesh::ribbon({{0, 0, 0}, {0, 0, 10}}, 0.2f, 0.0f, 0.75f);
    Bounds r = buildGeometry(rail).bounds();
    EXPECT_NEAR(r.center.x, 0.75f, 1e-5f);
    EXPECT_NEAR(r.size().x, 0.2f, 1e-5f);
}

TEST(MeshTest, DegenerateRibbonsAndCustomIndicesOutOfRangeGiveNoBrokenGeometry) {
    // One point, or two equal ones, gives no direction to lay a ribbon along, so the result is
    // empty.
    EXPECT_TRUE(buildGeometry(Mesh::ribbon({{1, 1, 1}}, 1)).indices.empty());
    EXPECT_TRUE(buildGeometry(Mesh::ribbon({{1, 1, 1}, {1, 1, 1}}, 1)).indices.empty());
    Mesh custom;
    custom.shape = MeshShape::custom;
    custom.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    custom.indices = {0, 2, 1, 0, 7, 1};  // the second triangle names a missing vertex
    MeshGeometry g = buildGeometry(custom);
    // Index 7 is beyond the three vertices, so its whole triangle is dropped and the valid one
    // remains.
    EXPECT_EQ(g.indices.size(), 3u);
    // The mesh sets no normals, so they are derived from the triangle. It lies flat in y = 0, and
    // abs leaves open which way it faces.
    EXPECT_NEAR(std::abs(g.normals[0].y), 1.0f, 1e-5f);
}

TEST(MeshTest, ContentHashFollowsTheShapeOnly) {
    Mesh a = Mesh::box({1, 2, 3}), b = Mesh::box({1, 2, 3});
    b.points = {{5, 5, 5}};  // ignored by a box
    EXPECT_EQ(a.contentHash(), b.contentHash());
    b.size.z = 3.5f;
    EXPECT_NE(a.contentHash(), b.contentHash());
    Mesh r1 = Mesh::ribbon({{0, 0, 0}, {0, 0, 5}}, 1), r2 = r1;
    // Even a shift of 0.01 in one point must change the hash, because a ribbon's shape depends on
    // its points.
    r2.points[1].x = 0.01f;
    EXPECT_NE(r1.contentHash(), r2.contentHash());
}
