/*
 * Holds a mesh's materials and boxes, both worked out on demand. Material descriptions turn into
 * shared materials the first time a material call needs them, and code may then replace them or
 * ask for a private copy of the first. Boxes are cached by mesh hash and instance key, so whatever
 * changes the instance list must also take a new key.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      mesh(other.mesh),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      layer(other.layer),
      materialDescriptions(other.materialDescriptions),
      instances_(other.instances_),
      instancesKey_(other.instancesKey_) {
    // Resolving the original first makes both renderers hold the same material objects, where
    // resolving separately could create two sets. ownsFirst_ stays false in the copy, so its first
    // material() call clones instead of editing the original's material.
    other.resolveDescriptions();
    materials_ = other.materials_;
    resolved_ = other.resolved_;
}

void Renderer::resolveDescriptions() const {
    if (resolved_) return;
    // Descriptions are read once; later edits to them do not reach the materials.
    resolved_ = true;
    if (!materials_.empty()) return;
    World* world = hasObject() ? &object().world() : World::currentOrNull();
    for (const Material& d : materialDescriptions) {
        std::shared_ptr<Material> m;
        // With no world or no name there is nothing to look up, and the description itself is
        // copied into a new material.
        if (world && !d.name.empty()) m = MaterialLibrary::of(*world).find(d.name);
        materials_.push_back(m ? m : std::make_shared<Material>(d));
    }
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    resolveDescriptions();
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    // Needed before the slot is written: otherwise the new entry would make the list look filled,
    // and described materials for the later slots would be lost.
    resolveDescriptions();
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
    ownsFirst_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::sharedMaterials() const {
    resolveDescriptions();
    return materials_;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    // Marks even an empty list as final, so the descriptions do not refill it.
    resolved_ = true;
    materials_ = std::move(m);
    ownsFirst_ = false;
}

Material& Renderer::material() {
    resolveDescriptions();
    if (materials_.empty() || !materials_.front()) {
        auto m = std::make_shared<Material>("Default", colors::white);
        if (materials_.empty())
            materials_.push_back(m);
        else
            materials_.front() = m;
        ownsFirst_ = true;
    } else if (!ownsFirst_) {
        // Copied once: "Rock" becomes "Rock (Instance)", and ownsFirst_ then returns that same
        // copy until another material is set.
        auto copy = std::make_shared<Material>(*materials_.front());
        copy->name += " (Instance)";
        materials_.front() = copy;
        ownsFirst_ = true;
    }
    return *materials_.front();
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    setSharedMaterial(std::move(m));
}

std::uint64_t Renderer::nextInstancesKey() {
    static std::uint64_t next = 0;
    // Keys start at 1 and are shared by all renderers, so 0 means that no list was ever set.
    return ++next;
}

void Renderer::setInstances(std::vector<MeshInstance> instances) {
    instances_ = std::move(instances);
    instancesKey_ = nextInstancesKey();
}

Bounds Renderer::meshBounds(std::uint64_t meshHash) const {
    Bounds local = mesh.shape == MeshShape::ribbon ? ribbonBounds(meshHash) : engine::localBounds(mesh);
    if (instances_.empty()) return local;
    // Both keys must match, since either a new mesh or a new instance list moves the box.
    if (instancesBoundsKey_ != instancesKey_ || instancesBoundsHash_ != meshHash) {
        instancesBounds_ = local.transformed(instances_.front().matrix());
        for (const MeshInstance& i : instances_) instancesBounds_.encapsulate(local.transformed(i.matrix()));
        instancesBoundsKey_ = instancesKey_;
        instancesBoundsHash_ = meshHash;
    }
    return instancesBounds_;
}

Bounds Renderer::localBounds() const {
    return meshBounds(mesh.contentHash());
}

Bounds Renderer::ribbonBounds(std::uint64_t meshHash) const {
    if (!boundsKnown_ || meshHash != boundsHash_) {
        localBounds_ = engine::localBounds(mesh);
        boundsHash_ = meshHash;
        boundsKnown_ = true;
    }
    return localBounds_;
}

Bounds Renderer::toWorld(const Bounds& local) const {
    // Without an object there is no transform, and the local box is returned as it is.
    return hasObject() ? local.transformed(transform().localToWorld()) : local;
}

Bounds Renderer::bounds() const {
    return toWorld(localBounds());
}

Bounds Renderer::bounds(std::uint64_t meshHash) const {
    return toWorld(meshBounds(meshHash));
}

}  // namespace engine
