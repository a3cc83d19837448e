/*
 * The camera reference is tested on each update, so whenever it reads empty the main camera is
 * looked up again and the object stays where it is for that update.
 */
#include "game/presentation/SkyboxApplying.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(SkyboxApplying)

void SkyboxApplying::update() {
    if (engine::Object* camera = cameraObject.get()) {
        const glm::vec3 at = camera->transform.position();
        transform().setPosition({at.x, kHeight, at.z});
        return;
    }
    if (engine::Camera* main = engine::Camera::mainOf(world())) cameraObject = &main->object();
}
