#pragma once
// Rolling stock made in code for tests and benches: vehicle templates with a length, and a driver
// that moves a train at a fixed speed. Free of the test framework, so benches can use it too.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainLength.h"

namespace testsupport {

// A vehicle template: a length, a kind, a weight of 10 and the parts the train builder reads.
inline engine::Object* makeVehicle(engine::World& w, const std::string& name, float length, CoachModel kind,
                                   engine::Object* parent) {
    engine::Object* v = w.createObject(name, parent);
    auto* l = v->addComponent<TrainLength>();
    l->length = length;
    l->CoachType = kind;
    l->weight = 10.0f;
    v->addComponent<CompartmentData>();
    return v;
}

// Moves one train every frame: current_speed from a fixed magnitude, signed by the direction.
class FixedSpeedDriver : public engine::Component {
    ENGINE_COMPONENT(FixedSpeedDriver)
  public:
    engine::Ref<TrainController> train;
    float speed = 0.0f;
    bool active = true;

    void update() override {
        TrainController* t = train.get();
        if (!t) return;
        t->current_speed = t->direction == Direction::backward ? -speed : speed;
        t->MyUpdate(active);
    }

    template <class V>
    void fields(V&) {}
};

}  // namespace testsupport
