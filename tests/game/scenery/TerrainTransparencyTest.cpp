// The terrain's cut-out: the "Transparent" layer's weights become an opacity texture handed to
// the terrain's material with its cut-off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Terrain.h"
#include "game/scenery/TerrainTransparency.h"

namespace {

// Checks how TerrainTransparency turns painted layer weights into the opacity texture and cut-off
// on a terrain's material. The scene fills the terrain's layers and weights first and adds the
// cut-out component last; nothing is built until a test runs a frame or calls
// UpdateTransparencyMap. Results are read back through the material, so a test sees what the
// terrain would be drawn with, while the component's builds counter and opacityMap pointer tell a
// rebuild from a texture that was kept.
struct TerrainScene {
    engine::World world;
    engine::Terrain* terrain = nullptr;
    TerrainTransparency* cutout = nullptr;

    // A 3 × 3 alpha map over `layers` (a texture name per layer, "" for a layer without one);
    // `painted` is the weight of layer `paintedLayer` at each cell, row by row.
    TerrainScene(const std::vector<std::string>& layers, int paintedLayer,
                 const std::vector<float>& painted) {
        engine::Object* o = world.createObject("Ground");
        terrain = o->addComponent<engine::Terrain>();
        terrain->materialTemplate = std::make_shared<engine::Material>("Ground");
        engine::TerrainData& d = *terrain->terrainData;
        for (const std::string& name : layers)
            d.layers.push_back({name, name.empty() ? nullptr : std::make_shared<engine::Texture>(name)});
        d.setAlphamapResolution(3);
        // A negative paintedLayer leaves the fresh weights alone. Otherwise painted must hold nine
        // values: the cell at y 1, x 0 reads painted[3].
        if (paintedLayer >= 0)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) d.setAlpha(y, x, paintedLayer, painted[y * 3 + x]);
        cutout = o->addComponent<TerrainTransparency>();
    }
    // Returns an empty list when the material has no opacity texture, so callers check the size
    // before they index. Pixels come out row by row, the same order as the painted weights, and
    // index i means the same cell in both.
    std::vector<float> opacities() const {
        std::vector<float> out;
        auto map = terrain->materialTemplate->getTexture(TerrainTransparency::kOpacityProperty);
        if (!map) return out;
        for (int y = 0; y < map->height(); ++y)
            for (int x = 0; x < map->width(); ++x) out.push_back(map->getPixel(x, y).a);
        return out;
    }
};

const std::vector<float> kPaint = {0, 0.5f, 1, 1, 0, 0, 0.2f, 0, 1};

TEST(TerrainTransparency, TheOpacityGridComesFromTheFirstTransparentLayer) {
    // Opacity is one minus weight: a weight of 0.2 gives 0.8. The argument is a copy, so kPaint
    // stays unchanged for later cases.
    auto inverse = [](std::vector<float> w) {
        for (float& v : w) v = 1.0f - v;
        return w;
    };
    const std::vector<float> opaque(9, 1.0f);
    struct Case {
        const char* name;
        std::vector<std::string> layers;
        int painted;
        std::vector<float> opacity;
    };
    // In the case with two transparent layers kPaint goes to layer 1, but layer 0 keeps its full
    // weight of 1, so the expected opacity is 1 - 1 = 0 in all nine cells.
    const std::vector<Case> cases = {
        {"no layers at all: drawn whole", {}, -1, opaque},
        {"no transparent layer: drawn whole", {"Grass", "Rock"}, 1, opaque},
        {"the transparent layer's weights", {"Grass", "Transparent"}, 1, inverse(kPaint)},
        {"a layer named so without its texture does not count", {"", "Transparent"}, 0, opaque},
        {"a second transparent layer is ignored",
         {"Transparent", "Transparent"},
         1,
         std::vector<float>(9, 0.0f)},
        {"the name must match exactly", {"transparent"}, 0, opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainScene s(c.layers, c.painted, kPaint);
        // The first layer of a fresh alpha map is fully painted; the case paints its own layer.
        s.world.runFrame();
        const std::vector<float> got = s.opacities();
        ASSERT_EQ(got.size(), c.opacity.size());
        // The tolerance is one step of an 8-bit channel, which leaves room for rounding of values
        // such as 0.5.
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.opacity[i], 1.0f / 255) << i;
        EXPECT_FLOAT_EQ(s.terrain->materialTemplate->getFloat(TerrainTransparency::kCutoffProperty),
                        0.50001f);
    }
}

TEST(TerrainTransparency, TheTextureIsBuiltOnceAndOnlyWhenItStopsMatching) {
    TerrainScene s({"Grass", "Transparent"}, 1, kPaint);
    s.world.runFrames(5);
    EXPECT_EQ(s.cutout->builds, 1);
    // Holding the shared pointer keeps the first texture alive, so a later texture cannot reuse
    // its address and pass for it.
    auto first = s.cutout->opacityMap;
    // Rebuilt on request only when the size or a pixel differs; an unreadable texture stays.
    s.cutout->UpdateTransparencyMap();
    EXPECT_EQ(s.cutout->opacityMap, first);
    // The last cell had weight 1, so its opacity goes from 0 to 1; this single pixel is enough to
    // force a rebuild.
    s.terrain->terrainData->setAlpha(2, 2, 1, 0.0f);
    s.cutout->UpdateTransparencyMap();
    EXPECT_NE(s.cutout->opacityMap, first);
    EXPECT_EQ(s.cutout->builds, 2);
    s.cutout->opacityMap = std::make_shared<engine::Texture>("Given", 4, 4);
    s.cutout->UpdateTransparencyMap();
    EXPECT_EQ(s.cutout->opacityMap->width(), 3);
    auto unreadable = std::make_shared<engine::Texture>("Unreadable");
    s.terrain->terrainData->setAlphamapResolution(0);
    s.cutout->opacityMap = unreadable;
    s.cutout->UpdateTransparencyMap();
    EXPECT_EQ(s.cutout->opacityMap, unreadable);
}

TEST(TerrainTransparency, NothingIsDoneUntilTheTerrainHasItsMaterial) {
    TerrainScene s({"Transparent"}, 0, kPaint);
    // The material is taken away before the first frame, so the component meets a terrain without
    // one from the start.
    s.terrain->materialTemplate = nullptr;
    s.world.runFrames(3);
    EXPECT_EQ(s.cutout->builds, 0);
    s.terrain->materialTemplate = std::make_shared<engine::Material>("Late");
    s.world.runFrame();
    EXPECT_EQ(s.cutout->builds, 1);
    // The values come from the late material, which shows that the waiting frames did not use up
    // the one build.
    const std::vector<float> got = s.opacities();
    ASSERT_EQ(got.size(), 9u);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], 1.0f - kPaint[i], 1.0f / 255) << i;
}

}  // namespace
