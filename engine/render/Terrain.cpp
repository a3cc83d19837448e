/*
 * Turns a grid of heights into a triangle mesh and keeps the last result for drawing. The
 * TerrainData setters store clamped values and raise a revision number; Terrain::mesh() compares
 * that number and the data's address with those of its last build and rebuilds on a difference.
 * The hash and the bounds are worked out in the same step, so all three describe one build.
 */
#include "engine/render/Terrain.h"

#include <algorithm>

namespace engine {

void TerrainData::setHeightmapResolution(int r) {
    // At least 2 samples a side: buildMesh() divides by the resolution minus 1.
    heightRes_ = std::max(2, r);
    heights_.assign(static_cast<std::size_t>(heightRes_) * heightRes_, 0.0f);
    ++revision_;
}

float TerrainData::height(int x, int z) const {
    // fields() passes the resolution and the heights separately, so the array can be shorter than
    // the resolution asks; such a read gives 0 instead of running past the end.
    if (x < 0 || z < 0 || x >= heightRes_ || z >= heightRes_ ||
        heights_.size() < static_cast<std::size_t>(heightRes_) * heightRes_)
        return 0.0f;
    // Rows follow z: at resolution 3, x 1 and z 2 give index 7.
    return heights_[static_cast<std::size_t>(z) * heightRes_ + x];
}

void TerrainData::setHeight(int x, int z, float h) {
    if (x < 0 || z < 0 || x >= heightRes_ || z >= heightRes_) return;
    // Brings a short array up to size before the write; samples already there keep their values.
    heights_.resize(static_cast<std::size_t>(heightRes_) * heightRes_, 0.0f);
    heights_[static_cast<std::size_t>(z) * heightRes_ + x] = std::clamp(h, 0.0f, 1.0f);
    ++revision_;
}

void TerrainData::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    ++revision_;
}

void TerrainData::setAlphamapResolution(int r) {
    alphaRes_ = std::max(0, r);
    std::size_t n = std::max<std::size_t>(layers.size(), 1);
    alphas_.assign(static_cast<std::size_t>(alphaRes_) * alphaRes_ * n, 0.0f);
    // A cell's weights lie side by side, so a step of n lands on each cell's first layer: 0, 3, 6
    // with three layers. Fill in the layers before this call, as n comes from their present count.
    for (std::size_t i = 0; i < alphas_.size(); i += n) alphas_[i] = 1.0f;
    ++revision_;
}

float TerrainData::alpha(int y, int x, int layer) const {
    std::size_t n = std::max<std::size_t>(layers.size(), 1);
    if (y < 0 || x < 0 || y >= alphaRes_ || x >= alphaRes_ || layer < 0 ||
        static_cast<std::size_t>(layer) >= n)
        return 0.0f;
    // At resolution 4 with three layers, y 1, x 2, layer 1 is (4 + 2) * 3 + 1 = 19.
    std::size_t i = (static_cast<std::size_t>(y) * alphaRes_ + x) * n + static_cast<std::size_t>(layer);
    return i < alphas_.size() ? alphas_[i] : 0.0f;
}

void TerrainData::setAlpha(int y, int x, int layer, float w) {
    std::size_t n = std::max<std::size_t>(layers.size(), 1);
    if (y < 0 || x < 0 || y >= alphaRes_ || x >= alphaRes_ || layer < 0 ||
        static_cast<std::size_t>(layer) >= n)
        return;
    std::size_t i = (static_cast<std::size_t>(y) * alphaRes_ + x) * n + static_cast<std::size_t>(layer);
    if (i < alphas_.size()) alphas_[i] = std::clamp(w, 0.0f, 1.0f);
    ++revision_;
}

Mesh TerrainData::buildMesh() const {
    Mesh m;
    m.shape = MeshShape::custom;
    const int r = heightRes_;
    for (int z = 0; z < r; ++z)
        for (int x = 0; x < r; ++x) {
            const float u = static_cast<float>(x) / (r - 1), v = static_cast<float>(z) / (r - 1);
            m.vertices.push_back({size.x * u, height(x, z) * size.y, size.z * v});
            // Texture coordinates across the whole terrain: its alpha-map cells lie on them.
            m.uvs.push_back({u, v});
        }
    for (int z = 0; z + 1 < r; ++z) {
        for (int x = 0; x + 1 < r; ++x) {
            std::uint32_t i = static_cast<std::uint32_t>(z * r + x);
            std::uint32_t row = static_cast<std::uint32_t>(r);
            // Two triangles a cell, counter-clockwise seen from above so that they face +y. At
            // resolution 3 the first cell gives 0, 3, 1 and 1, 3, 4.
            m.indices.insert(m.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    // Colours of any other count are left out, since they could not be matched to vertices.
    if (colors_.size() == m.vertices.size()) m.colors = colors_;
    return m;
}

const Mesh& Terrain::mesh() const {
    if (!terrainData) {
        mesh_ = Mesh();
        meshHash_ = mesh_.contentHash();
        meshBounds_ = Bounds();
        // Forgetting the address makes data assigned later count as new.
        meshData_ = nullptr;
        return mesh_;
    }
    // The revision alone is not enough: every TerrainData starts at 1, so two of them can have
    // equal numbers.
    if (meshData_ != terrainData.get() || meshRevision_ != terrainData->revision()) {
        mesh_ = terrainData->buildMesh();
        meshHash_ = mesh_.contentHash();
        meshBounds_ = localBounds(mesh_);
        meshData_ = terrainData.get();
        meshRevision_ = terrainData->revision();
    }
    return mesh_;
}

}  // namespace engine

namespace engine {
std::uint64_t Terrain::meshHash() const {
    // Called for its effect: it brings the stored hash up to date.
    mesh();
    return meshHash_;
}

Bounds Terrain::meshBounds() const {
    mesh();
    return meshBounds_;
}
}  // namespace engine
