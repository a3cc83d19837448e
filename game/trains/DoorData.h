#pragma once
// A vehicle's doors and steps: the DoorType components among its child objects, gathered one frame
// after the vehicle is made (the vehicle's CompartmentData::doorData points here).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/trains/DoorType.h"

class DoorData : public engine::Component {
    ENGINE_COMPONENT(DoorData)
  public:
    std::vector<engine::Ref<DoorType>> doors;

    void start() override;
    // Gathers the doors now (the start does it one frame after creation).
    void collect();

    template <class V>
    void fields(V&) {}

  private:
    engine::Routine Collect();
};
