#pragma once
// A material: a shader name and named properties (colours, floats, textures). Renderers share
// materials through shared pointers; a change to a shared material shows on every renderer using it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
  public:
    Material() = default;
    explicit Material(std::string name, const Color& color = colors::white, std::string shader = "Standard");

    std::string name;
    std::string shader = "Standard";

    // "_Color"
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    // "_MainTex"
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }

    // An unset colour reads as (0, 0, 0, 0), an unset float as 0, an unset texture as none.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, const Color& c);
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    bool hasProperty(std::string_view property) const;

    const std::map<std::string, Color>& colorProperties() const { return colors_; }
    const std::map<std::string, float>& floatProperties() const { return floats_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textureProperties() const { return textures_; }

    // The emission that a renderer adds: "_EmissionColor" (black when unset).
    Color emission() const;

    template <class V>
    void fields(V& v) {
        v("name", name);
        v("shader", shader);
        v("colors", colors_);
        v("floats", floats_);
    }

  private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
