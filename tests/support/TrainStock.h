#pragma once
// Rolling stock made in code for tests and benches: vehicle templates with a length, and a driver
// that moves a train at a fixed speed. Free of the test framework, so benches can use it too.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/trains/CoachModel.h"
#include "game/trains/TrainController.h"

namespace testsupport {

// A vehicle template: a length, a kind, a weight of 10 and the parts the train builder reads.
engine::Object* makeVehicle(engine::World& w, const std::string& name, float length, CoachModel kind,
                            engine::Object* parent);

// Moves one train every frame: current_speed from a fixed magnitude, signed by the direction.
class FixedSpeedDriver : public engine::Component {
    ENGINE_COMPONENT(FixedSpeedDriver)
  public:
    engine::Ref<TrainController> train;
    float speed = 0.0f;
    bool active = true;

    void update() override;

    template <class V>
    void fields(V&) {}
};

}  // namespace testsupport
