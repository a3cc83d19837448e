#include "engine/render/MaterialLibrary.h"

#include "engine/core/World.h"

namespace engine {

MaterialLibrary& MaterialLibrary::of(World& world) {
    return world.service<MaterialLibrary>();
}
MaterialLibrary& MaterialLibrary::current() {
    return of(World::current());
}

void MaterialLibrary::add(std::shared_ptr<Material> material) {
    if (!material) return;
    materials_[material->name] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::getOrCreate(const std::string& name, const Color& color) {
    if (auto m = find(name)) return m;
    auto m = std::make_shared<Material>(name, color);
    materials_[name] = m;
    return m;
}

std::vector<std::string> MaterialLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : materials_) out.push_back(name);
    return out;
}

}  // namespace engine
