/*
 * Watches which zone the camera is in and raises StateEvent only when the answer changes.
 * Initialize picks the camera and starts the routine; gatherBounds can add zones before or during
 * the walk. The first zone in the list that holds the camera wins.
 */
#include "game/presentation/BoundsController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(BoundsController)

engine::Event<boundState> BoundsController::StateEvent;

void BoundsController::Initialize(engine::Object* camera) {
    if (!camera)
        if (engine::Camera* main = engine::Camera::mainOf(world())) camera = &main->object();
    mainCamera.reset(camera);
    startRoutine(boundCheck(), "BoundsController.boundCheck");
}

void BoundsController::gatherBounds(engine::Object& root) {
    for (Bound* b : root.getComponentsInChildren<Bound>()) bounds.emplace_back(b);
}

namespace {
bool holds(const Bound* zone, const glm::vec3& point) {
    if (!zone) return false;
    const auto* box = zone->getComponent<engine::BoxCollider>();
    return box && box->bounds().contains(point);
}
}  // namespace

engine::Routine BoundsController::boundCheck() {
    // Starting from station means a camera that begins in a station zone raises nothing, while one
    // that begins outside every zone raises none after the first pass.
    boundState previous = boundState::station, current = boundState::none;
    while (checkBound) {
        current = boundState::none;
        // By index: the list may grow while the walk waits between boxes.
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            const engine::Object* camera = mainCamera.get();
            if (const Bound* zone = bounds[i].get(); camera && holds(zone, camera->transform.position())) {
                current = zone->state;
                break;
            }
            current = boundState::none;
            // Each miss costs a frame, so a pass over 20 zones without a hit takes about 20 frames
            // plus the cycle wait.
            co_await engine::nextFrame();
        }
        if (current != previous) {
            previous = current;
            announced = current;
            ++announcements;
            StateEvent.raise(current);
        }
        co_await engine::seconds(kCycleSeconds);
    }
}
