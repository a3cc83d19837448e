/*
 * Keeps a material's properties in three maps by name: colours, floats and textures. Setters add
 * or replace an entry, while getters return a default for an absent name without adding it.
 */
#include "engine/render/Material.h"

namespace engine {

// This constructor always stores "_Color"; a default-constructed material has no such entry, so
// its color() reads as transparent black.
Material::Material(std::string n, const Color& c, std::string s) : name(std::move(n)), shader(std::move(s)) {
    setColor(c);
}

Color Material::getColor(std::string_view property) const {
    auto it = colors_.find(std::string(property));
    return it == colors_.end() ? colors::clear : it->second;
}

void Material::setColor(std::string_view property, const Color& c) {
    colors_[std::string(property)] = c;
}

float Material::getFloat(std::string_view property) const {
    auto it = floats_.find(std::string(property));
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view property, float value) {
    floats_[std::string(property)] = value;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    auto it = textures_.find(std::string(property));
    return it == textures_.end() ? nullptr : it->second;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures_[std::string(property)] = std::move(texture);
}

bool Material::hasProperty(std::string_view property) const {
    std::string key(property);
    // Presence of the name is what counts, so a texture set to null still makes this true.
    return colors_.count(key) || floats_.count(key) || textures_.count(key);
}

// Unlike getColor, the default here has alpha 1.
Color Material::emission() const {
    auto it = colors_.find("_EmissionColor");
    return it == colors_.end() ? colors::black : it->second;
}

}  // namespace engine
