/*
 * Turns the poses of two reference points into the pose of a vehicle body, while a start routine
 * finds out whether the train is computer-driven. Until that is settled, lateUpdate places the
 * body like one of the player's train. Afterwards the driver's soundActive chooses between placing
 * and the parking spot. update and lateUpdate share isParked, so a body is parked once, and only
 * lateUpdate brings it back.
 */
#include "game/trains/PhysicalPosition.h"

#include "engine/core/Transform.h"
#include "game/track/TrackItem.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/CompartmentController.h"
#include "game/trains/TrainController.h"

void PhysicalPosition::start() {
    startRoutine(decide(), "PhysicalPosition.decide");
}

engine::Routine PhysicalPosition::decide() {
    for (int i = 0; i < 3; ++i) co_await engine::nextFrame();
    // A computer-driven train's driver may be attached a little later than the bodies expect:
    // until it is there the body stays undecided (and placed every frame).
    while (!tryDecide()) co_await engine::nextFrame();
}

// True ends the retries in decide for good, also when a reference is missing or the rear point has
// no CompartmentController; such a body is not marked isAI here.
bool PhysicalPosition::tryDecide() {
    engine::Object* front = reference[0].get();
    engine::Object* rear = reference[1].get();
    if (!front || !rear || !rear->getComponent<CompartmentController>()) return true;
    TrackItem* item = front->getComponent<TrackItem>();
    TrainController* train = item && item->isTrainPoint() ? item->getTrainController() : nullptr;
    if (!train) return false;
    if (train->isPlayer) return true;
    AITrainManager* driver = train->getComponent<AITrainManager>();
    if (!driver) return false;
    isAI = true;
    aitrainmanager.reset(driver);
    return true;
}

// A driver that is gone counts as active, so its body is placed rather than left parked.
bool PhysicalPosition::driverActive() const {
    const AITrainManager* driver = aitrainmanager.get();
    return !driver || driver->soundActive;
}

void PhysicalPosition::park() {
    isParked = true;
    transform().setPosition(kParking);
}

void PhysicalPosition::update() {
    if (isAI && !driverActive() && !isParked) park();
}

void PhysicalPosition::lateUpdate() {
    if (isAI) {
        if (!driverActive()) {
            if (!isParked) park();
            return;
        }
        isParked = false;
    }
    place();
}

void PhysicalPosition::place() {
    engine::Object* front = reference[0].get();
    engine::Object* rear = reference[1].get();
    if (!front || !rear) return;
    // The third version is the body's own, so a body moved by park is placed again even if its
    // points stood still. Zero means not placed yet.
    if (placed_[2] != 0 && placed_[0] == front->transform.worldVersion() &&
        placed_[1] == rear->transform.worldVersion() && placed_[2] == transform().worldVersion())
        return;
    glm::vec3 a = front->transform.position();
    glm::vec3 b = rear->transform.position();
    glm::vec3 d = b - a;
    // Two points at the same place give no direction: the body keeps its rotation.
    if (glm::dot(d, d) > 1e-12f) transform().setRotation(engine::lookRotation(glm::normalize(d)));
    transform().setPosition((a + b) * 0.5f);
    // Read after both writes, so that the body's own move does not look like a change in the next
    // frame.
    placed_ = {front->transform.worldVersion(), rear->transform.worldVersion(), transform().worldVersion()};
}
