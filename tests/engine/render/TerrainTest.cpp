/*
 * Checks terrain data by itself and as it appears in a gathered frame. The alpha map is read and
 * written directly through TerrainData, while heights are judged by the bounds and mesh hash of
 * the frame's item.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Terrain.h"

using namespace engine;

TEST(TerrainTest, AlphaMapWeightsPerLayerAndCellWithBoundsChecked) {
    TerrainData d;
    d.layers = {{"Grass"}, {"Transparent"}};
    d.setAlphamapResolution(4);
    EXPECT_FLOAT_EQ(d.alpha(2, 3, 0), 1.0f);  // every cell starts as the first layer
    EXPECT_FLOAT_EQ(d.alpha(2, 3, 1), 0.0f);
    d.setAlpha(2, 3, 1, 0.75f);
    EXPECT_FLOAT_EQ(d.alpha(2, 3, 1), 0.75f);
    EXPECT_FLOAT_EQ(d.alpha(3, 2, 1), 0.0f);  // row y, column x
    EXPECT_FLOAT_EQ(d.alpha(4, 0, 0), 0.0f);  // outside
    d.setAlpha(-1, 0, 0, 1.0f);               // ignored
}

TEST(TerrainTest, TheHeightFieldIsDrawnWithItsMaterialAndRebuiltWhenItChanges) {
    World world;
    Object* o = world.createObject("terrain");
    o->transform.localPosition = {-50, 0, -50};
    auto* t = o->addComponent<Terrain>();
    t->terrainData->size = {100, 20, 100};
    t->terrainData->setHeightmapResolution(3);
    // Three samples across 100 units put sample (1, 1) in the middle. Heights are fractions of the
    // size's y, so 0.5 of 20 gives the top at 10.
    t->terrainData->setHeight(1, 1, 0.5f);
    t->materialTemplate = std::make_shared<Material>("Ground", colors::green);
    RenderFrame f = RenderFrame::gather(world, {640, 480});
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_EQ(f.items[0].color, colors::green);
    EXPECT_NEAR(f.sceneBounds.max().y, 10.0f, 1e-4f);
    EXPECT_NEAR(f.sceneBounds.min().x, -50.0f, 1e-4f);
    std::uint64_t before = f.items[0].meshHash;
    t->terrainData->setHeight(1, 1, 1.0f);
    // The hash is what shows a changed mesh, so an edited height must give a new one.
    EXPECT_NE(RenderFrame::gather(world, {640, 480}).items[0].meshHash, before);
}
