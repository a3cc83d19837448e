/*
 * Turns the weights of a terrain's transparent layer into an opacity texture and hands it to the
 * terrain's material. update does this each frame: cut-off first, then a texture if there is none
 * yet, then the hand-over. A later change of the weights is picked up when UpdateTransparencyMap
 * is called, and reaches the material with the next ApplyTransparencyMap.
 */
#include "game/scenery/TerrainTransparency.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Terrain.h"

ENGINE_REGISTER_COMPONENT(TerrainTransparency)

namespace {
struct Parts {
    engine::Terrain* terrain = nullptr;
    engine::TerrainData* data = nullptr;
    engine::Material* material = nullptr;
};

// Each part is looked up through the one before, so a material found here means that terrain and
// data exist as well.
Parts partsOf(const engine::Component& c) {
    Parts p;
    p.terrain = c.getComponent<engine::Terrain>();
    if (p.terrain) p.data = p.terrain->terrainData.get();
    if (p.data) p.material = p.terrain->materialTemplate.get();
    return p;
}
}  // namespace

void TerrainTransparency::update() {
    Parts p = partsOf(*this);
    if (!p.material) return;
    // The small addition lifts the cut-off just above alphaCutoff, so an opacity of exactly that
    // value, such as 0 for a cut-off of 0, lies below it.
    p.material->setFloat(kCutoffProperty, alphaCutoff + 0.00001f);
    if (!opacityMap && autoUpdateTransparencyMap) UpdateTransparencyMap();
    ApplyTransparencyMap();
}

std::vector<engine::Color> TerrainTransparency::opacityGrid(const engine::TerrainData& data) {
    const int r = data.alphamapResolution();
    const std::size_t cells = static_cast<std::size_t>(r) * static_cast<std::size_t>(r);
    for (std::size_t layer = 0; layer < data.layers.size(); ++layer) {
        const auto& texture = data.layers[layer].texture;
        // The first layer of that name wins.
        if (!texture || texture->name != kLayerName) continue;
        std::vector<engine::Color> grid(cells);
        for (int y = 0; y < r; ++y)
            for (int x = 0; x < r; ++x)
                grid[static_cast<std::size_t>(y) * r + x] = {
                    0.0f, 0.0f, 0.0f, 1.0f - data.alpha(y, x, static_cast<int>(layer))};
        return grid;
    }
    // No transparent layer: the terrain is opaque everywhere.
    return std::vector<engine::Color>(cells, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

void TerrainTransparency::UpdateTransparencyMap() {
    Parts p = partsOf(*this);
    if (!p.data) return;
    const int r = p.data->alphamapResolution();
    // The grid as the texture holds it (bytes), so that a match is exact.
    engine::Texture wanted("OpacityMap", r, r);
    const std::vector<engine::Color> grid = opacityGrid(*p.data);
    for (int y = 0; y < r; ++y)
        for (int x = 0; x < r; ++x) wanted.setPixel(x, y, grid[static_cast<std::size_t>(y) * r + x]);
    if (opacityMap) {
        if (opacityMap->width() == r && opacityMap->height() == r) {
            // Pixels that cannot be read are left as they are.
            if (!opacityMap->hasPixels() || opacityMap->pixels() == wanted.pixels()) return;
        }
    }
    // Replaced by a new object, so holders of the old texture keep the old picture.
    opacityMap = std::make_shared<engine::Texture>(std::move(wanted));
    ++builds;
}

void TerrainTransparency::ApplyTransparencyMap() {
    Parts p = partsOf(*this);
    if (p.material) p.material->setTexture(kOpacityProperty, opacityMap);
}
