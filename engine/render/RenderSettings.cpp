/*
 * Derives fog strength and sky colours from a world's settings, which are kept as a service of
 * that world. Both results are computed afresh on each call, so a changed setting shows at the
 * next one.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Light.h"

namespace engine {

RenderSettings& RenderSettings::of(World& world) {
    return world.service<RenderSettings>();
}
RenderSettings& RenderSettings::current() {
    return of(World::current());
}

float RenderSettings::fogVisibility(float distance) const {
    if (!fog) return 1.0f;
    distance = std::max(distance, 0.0f);
    float f = 1.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            float span = fogEndDistance - fogStartDistance;
            // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75. An empty or reversed
            // span would divide by zero or flip the ramp, so it becomes a hard edge at the end
            // distance.
            f = span > 0 ? (fogEndDistance - distance) / span : (distance < fogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential:
            f = std::exp(-fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            f = std::exp(-d * d);
            break;
        }
    }
    return std::clamp(f, 0.0f, 1.0f);
}

std::pair<Color, Color> RenderSettings::skyColors() const {
    Color top{0.36f, 0.56f, 0.86f, 1.0f};
    Color horizon{0.74f, 0.83f, 0.93f, 1.0f};
    if (skybox) {
        if (skybox->hasProperty("_SkyColor"))
            top = skybox->getColor("_SkyColor");
        else if (skybox->hasProperty("_Color"))
            top = skybox->getColor("_Color");
        if (skybox->hasProperty("_HorizonColor"))
            horizon = skybox->getColor("_HorizonColor");
        else if (skybox->hasProperty("_Color"))
            horizon = skybox->getColor("_Color");
    }
    // Fog wins over the skybox here, so distant fogged surfaces fade into a horizon of the same
    // colour.
    if (fog) horizon = fogColor;
    return {top, horizon};
}

}  // namespace engine
