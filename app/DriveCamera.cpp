#include "app/DriveCamera.h"

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SmoothFollow.h"
#include "game/core/Game.h"
#include "game/trains/TrainController.h"

namespace app {

DriveCamera* DriveCamera::watch(engine::World& world) {
    return world.createObject(kObjectName)->addComponent<DriveCamera>();
}

engine::Object* DriveCamera::followed() {
    return Game::player.get();
}

float DriveCamera::chaseYaw(const engine::Object& target) {
    // The point faces the track's increasing distance whichever way the train runs: a train
    // running backward is chased from the point's front.
    const auto* train = target.getComponent<TrainController>();
    return train && train->direction == Direction::backward ? 180.0f : 0.0f;
}

engine::Camera* DriveCamera::sceneCamera() const {
    const engine::Camera* own = getComponent<engine::Camera>();
    for (engine::Camera* c : engine::Camera::allCameras(world()))
        if (c != own && c->tag == engine::Camera::mainTag) return c;
    return nullptr;
}

void DriveCamera::update() {
    if (sceneCamera()) {
        object().destroy();
        return;
    }
    engine::Object* target = followed();
    if (!target) return;
    if (auto* follow = getComponent<engine::SmoothFollow>()) {
        // A train built again is followed again.
        if (follow->target != target) follow->target = target;
        follow->yawOffset = chaseYaw(*target);
        return;
    }
    becomeCamera(*target);
}

void DriveCamera::becomeCamera(engine::Object& target) {
    object().addComponent<engine::Camera>()->farClipPlane = kFarClip;
    auto* follow = object().addComponent<engine::SmoothFollow>();
    follow->target = &target;
    follow->distance = kDistance;
    follow->yawOffset = chaseYaw(target);
    follow->height = kHeight;
    // Start in place behind the train rather than swinging round to it.
    const engine::Transform& at = target.transform;
    transform().setEulerAngles({0.0f, at.eulerAngles().y + follow->yawOffset, 0.0f});
    transform().setPosition(at.position() + glm::vec3(0.0f, kHeight, 0.0f));
    follow->follow(0.0f);
}

}  // namespace app
