/*
 * Builds vehicle templates in a given world, and drives a train by setting its signed speed just
 * before calling its MyUpdate().
 */
#include "tests/support/TrainStock.h"

#include "game/trains/CompartmentData.h"
#include "game/trains/TrainLength.h"

namespace testsupport {

engine::Object* makeVehicle(engine::World& w, const std::string& name, float length, CoachModel kind,
                            engine::Object* parent) {
    engine::Object* v = w.createObject(name, parent);
    auto* l = v->addComponent<TrainLength>();
    l->length = length;
    l->CoachType = kind;
    l->weight = 10.0f;
    v->addComponent<CompartmentData>();
    return v;
}

void FixedSpeedDriver::update() {
    TrainController* t = train.get();
    if (!t) return;
    // The magnitude is rewritten on each update: a speed of 5 gives -5 when the direction is
    // backward, and 5 otherwise.
    t->current_speed = t->direction == Direction::backward ? -speed : speed;
    t->MyUpdate(active);
}

}  // namespace testsupport
