#include "app/DriveSun.h"

#include "engine/render/Light.h"

namespace app {

DriveSun* DriveSun::watch(engine::World& world) {
    return world.createObject(kObjectName)->addComponent<DriveSun>();
}

void DriveSun::awake() {
    auto* light = object().addComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = 1.0f;
    // A late-morning sun, high and to one side, so the sides of the trains differ from their roofs.
    transform().setEulerAngles({50.0f, -30.0f, 0.0f});
}

void DriveSun::update() {
    const engine::Light* own = getComponent<engine::Light>();
    for (engine::Light* light : engine::Light::all(world())) {
        if (light != own && light->type == engine::LightType::Directional) {
            object().destroy();
            return;
        }
    }
}

}  // namespace app
