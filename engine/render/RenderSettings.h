#pragma once
// Scene-wide lighting, fog and sky of a world.
#include <memory>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/data/EnumNames.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

class Light;
class Texture;
class World;

ENGINE_ENUM(FogMode, Linear = 1, Exponential = 2, ExponentialSquared = 3);

class RenderSettings {
  public:
    static RenderSettings& of(World& world);
    static RenderSettings& current();

    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    // The sky behind everything: "_SkyColor" at the top, "_HorizonColor" at the horizon (its
    // "_Color" when those are unset). No skybox: a default daylight sky.
    std::shared_ptr<Material> skybox;
    Ref<Light> sun;
    // Clouds on the sky: 0 none, 1 static (the cloud texture when set), 2 drifting by `cloudDrift`.
    int clouds = 0;
    float cloudDrift = 0.0f;
    Color cloudColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<Texture> cloudTexture;

    // How much of a surface at this distance shows through the fog: 1 clear, 0 all fog.
    float fogVisibility(float distance) const;
    // The sky's colours (top, horizon) as the back end draws them.
    std::pair<Color, Color> skyColors() const;

    void reset() { *this = RenderSettings(); }
};

}  // namespace engine
