#pragma once
// A light: directional (its object's +z is the direction the light travels), point or spot.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"
#include "engine/render/Color.h"

namespace engine {

ENGINE_ENUM(LightType, Spot = 0, Directional = 1, Point = 2);
ENGINE_ENUM(LightShadows, None = 0, Hard = 1, Soft = 2);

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
