/*
 * Checks the band mesh that a SplineRibbon builds from the Spline on the same object. The points
 * go into the spline first, then the ribbon is added, and the results are read from the object's
 * Renderer. Later edits of the spline reach the mesh when the world runs a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/SplineRibbon.h"

using namespace engine;

TEST(SplineRibbonTest, TheBandFollowsTheCurveAndIsRebuiltWhenItChanges) {
    World world;
    Object* track = world.createObject("track");
    auto* spline = track->addComponent<Spline>();
    spline->setPoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
    auto* ribbon = track->addComponent<SplineRibbon>();
    // The test never adds a Renderer itself; it arrives with the ribbon.
    auto* r = track->getComponent<Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh.shape, MeshShape::ribbon);
    EXPECT_EQ(r->mesh.points.size(), 51u);  // every 2 units, both ends
    Bounds b = r->bounds();
    EXPECT_NEAR(b.min().z, 0.0f, 1e-3f);
    EXPECT_NEAR(b.max().z, 100.0f, 1e-3f);
    EXPECT_NEAR(b.size().x, 3.0f, 1e-3f);
    EXPECT_EQ(r->sharedMaterial()->color(), ribbon->color);

    world.runFrame();
    // The frame before has brought the ribbon up to date, so a direct refresh reports that nothing
    // was rebuilt.
    EXPECT_FALSE(ribbon->refresh());  // nothing changed
    spline->setPoint(2, {40, 0, 100});
    world.runFrame();  // rebuilt in the frame's late update
    EXPECT_GT(r->bounds().max().x, 30.0f);
}

TEST(SplineRibbonTest, TakesALibraryMaterialAndWorksInTheObjectsLocalSpace) {
    World world;
    auto ballast = MaterialLibrary::of(world).getOrCreate("Ballast", colors::grey);
    Object* track = world.createObject("track");
    track->transform.localPosition = {10, 0, 0};
    track->addComponent<Spline>()->setPoints({{10, 1, 0}, {10, 1, 20}});
    SplineRibbon proto;
    proto.material = "Ballast";
    // The material name is set on a prototype and a clone is added, so the field is filled in
    // before the component joins the object.
    auto* ribbon = static_cast<SplineRibbon*>(track->addComponent(proto.clone()));
    (void)ribbon;
    auto* r = track->getComponent<Renderer>();
    EXPECT_EQ(r->sharedMaterial(), ballast);
    EXPECT_NEAR(r->mesh.points.front().x, 0.0f, 1e-4f);  // local to the object at x 10
    EXPECT_NEAR(r->bounds().center.x, 10.0f, 1e-4f);
}
