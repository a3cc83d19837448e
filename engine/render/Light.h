#pragma once
// A light: directional (its object's +z is the direction the light travels), point or spot.
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<std::string_view, LightType> values[] = {
        {"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}};
};
template <>
struct EnumNames<LightShadows> {
    static constexpr std::pair<std::string_view, LightShadows> values[] = {
        {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
};

class Light : public Component {
    ENGINE_COMPONENT(Light)
  public:
    LightType type = LightType::Directional;
    Color color = colors::white;
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;

    // The direction the light travels (its object's forward).
    glm::vec3 direction() const;

    // Active, enabled lights of the world, in creation order.
    static std::vector<Light*> all(World& world);
    // The light the scene is lit by: the render settings' sun when set and lit, else the
    // brightest directional light (none when there is none).
    static Light* sun(World& world);

    template <class V>
    void fields(V& v) {
        v("type", type);
        v("color", color);
        v("intensity", intensity);
        v("range", range);
        v("spotAngle", spotAngle);
        v("shadows", shadows);
    }
};

}  // namespace engine
