/*
 * Collects a world's enabled lights by walking its scene and picks the one that acts as the sun.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

namespace engine {

glm::vec3 Light::direction() const {
    return transform().forward();
}

std::vector<Light*> Light::all(World& world) {
    std::vector<Light*> out;
    for (Object* root : world.rootObjects())
        for (Light* l : root->getComponentsInChildren<Light>())
            if (l->enabled() && !l->isDestroyed()) out.push_back(l);
    return out;
}

Light* Light::sun(World& world) {
    RenderSettings& settings = RenderSettings::of(world);
    // A sun that is set but inactive or disabled does not end the search; the brightest
    // directional light takes over.
    if (Light* s = settings.sun.get())
        if (s->isActiveAndEnabled()) return s;
    Light* best = nullptr;
    // The strict comparison keeps the first light found among equally bright ones.
    for (Light* l : all(world))
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace engine
