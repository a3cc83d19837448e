#pragma once
// A terrain: a height field of `size` (x and z extent, y the full height) with texture layers whose
// weights (the alpha map) say how much of each layer covers each cell. Drawn as a lit mesh with its
// material template.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct TerrainLayer {
    TerrainLayer(std::string n = {}, std::shared_ptr<Texture> t = {})
        : name(std::move(n)), texture(std::move(t)) {}
    std::string name;
    std::shared_ptr<Texture> texture;  // the layer's texture, when it has one
    template <class V>
    void fields(V& v) {
        v("name", name);
    }
};

class TerrainData {
  public:
    glm::vec3 size{100.0f, 10.0f, 100.0f};
    std::vector<TerrainLayer> layers;

    // Heights: resolution × resolution samples from 0 to 1 (times size.y), row by row from -z.
    int heightmapResolution() const { return heightRes_; }
    void setHeightmapResolution(int resolution);  // clears the heights to 0
    float height(int x, int z) const;
    void setHeight(int x, int z, float normalised);

    // Alpha map: resolution × resolution cells, each with one weight per layer.
    int alphamapResolution() const { return alphaRes_; }
    void setAlphamapResolution(int resolution);  // every cell fully the first layer
    float alpha(int y, int x, int layer) const;
    void setAlpha(int y, int x, int layer, float weight);

    // Optional colours, one per height sample (the mesh's vertex colours); none draws white.
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors);

    // Bumped by every change, so that drawing knows when to rebuild.
    std::uint64_t revision() const { return revision_; }
    // The height field as a mesh in the terrain's local space (origin at its -x, -z corner).
    Mesh buildMesh() const;

    template <class V>
    void fields(V& v) {
        v("size", size);
        v("layers", layers);
        v("heightmapResolution", heightRes_);
        v("heights", heights_);
        ++revision_;
    }

  private:
    int heightRes_ = 2;
    std::vector<float> heights_ = std::vector<float>(4, 0.0f);
    std::vector<Color> colors_;
    int alphaRes_ = 0;
    std::vector<float> alphas_;
    std::uint64_t revision_ = 1;
};

class Terrain : public Component {
    ENGINE_COMPONENT(Terrain)
  public:
    std::shared_ptr<TerrainData> terrainData = std::make_shared<TerrainData>();
    std::shared_ptr<Material> materialTemplate;

    // The mesh of the current data (rebuilt when the data changed).
    const Mesh& mesh() const;
    // The mesh's content hash, worked out once per rebuild.
    std::uint64_t meshHash() const;
    // The box around the mesh in the terrain's space, worked out once per rebuild.
    Bounds meshBounds() const;

  private:
    mutable Mesh mesh_;
    mutable std::uint64_t meshRevision_ = 0;
    mutable std::uint64_t meshHash_ = 0;
    mutable Bounds meshBounds_;
    mutable const TerrainData* meshData_ = nullptr;
};

}  // namespace engine
