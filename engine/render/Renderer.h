#pragma once
// Draws a mesh with materials at its object's transform.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshInstance.h"

namespace engine {

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer)
  public:
    Renderer() = default;
    // A copy shares the materials of the original (its own material copy included).
    Renderer(const Renderer& other);

    Mesh mesh;
    bool castShadows = true;
    bool receiveShadows = true;
    // The layer (0 to 31) that cameras' culling masks choose from; a heads-up display's meshes sit
    // on a layer of their own that only its camera draws.
    int layer = 0;
    // Materials as content describes them; a description whose name the world's material library
    // holds takes the library's material, any other becomes a new material. Used when the
    // renderer is given no material in code.
    std::vector<Material> materialDescriptions;

    // Many copies of the mesh in one draw (sleepers, trees): none draws the mesh once at the
    // object. Every change gets a new key, by which a back end keeps its copy of the list.
    const std::vector<MeshInstance>& instances() const { return instances_; }
    void setInstances(std::vector<MeshInstance> instances);
    std::uint64_t instancesKey() const { return instancesKey_; }

    // The first material, shared with whatever else uses it (none when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const;
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of its first material, made on first use (a white one when it has
    // none); changing it changes this renderer only.
    Material& material();
    // Puts a material in the first slot (shared; a later material() makes a copy of it again).
    void setMaterial(std::shared_ptr<Material> material);

    // The world-space box around the mesh.
    Bounds bounds() const;
    Bounds localBounds() const;
    // The same, for a caller that already has `mesh.contentHash()` (a ribbon's box is kept by it).
    Bounds bounds(std::uint64_t meshHash) const;

    template <class V>
    void fields(V& v) {
        v("mesh", mesh);
        v("materials", materialDescriptions);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
        v("layer", layer);
        v("instances", instances_);
        instancesKey_ = nextInstancesKey();
    }

  private:
    static std::uint64_t nextInstancesKey();
    void resolveDescriptions() const;
    Bounds meshBounds(std::uint64_t meshHash) const;
    Bounds ribbonBounds(std::uint64_t meshHash) const;
    Bounds toWorld(const Bounds& local) const;

    mutable std::vector<std::shared_ptr<Material>> materials_;
    mutable bool resolved_ = false;
    bool ownsFirst_ = false;
    // A ribbon's box needs its geometry: kept until the mesh description changes.
    mutable bool boundsKnown_ = false;
    mutable std::uint64_t boundsHash_ = 0;
    mutable Bounds localBounds_;
    std::vector<MeshInstance> instances_;
    std::uint64_t instancesKey_ = 0;
    // The box around every instance, kept for one mesh and one instance list.
    mutable std::uint64_t instancesBoundsHash_ = 0, instancesBoundsKey_ = 0;
    mutable Bounds instancesBounds_;
};

}  // namespace engine
