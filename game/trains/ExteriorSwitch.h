#pragma once
// The exterior and interior model switch of the player's locomotive: once the player's train
// exists it collects, per vehicle, the exterior model (not for a goods locomotive) and the interior
// model; a view from inside shows the interiors and hides the exteriors, a view from outside the
// other way round.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/EngineClass.h"
#include "game/trains/ExteriorState.h"

class ExteriorSwitch : public engine::Component {
    ENGINE_COMPONENT(ExteriorSwitch)
  public:
    std::vector<engine::Ref<engine::Object>> ExteriorModel;
    std::vector<engine::Ref<engine::Object>> InteriorModel;
    JobType playerJob = JobType::Passenger;

    void start() override;
    // Fills the arrays from the player's train (its vehicles' ExteriorData and InteriorData).
    void collect();
    void ExternalSwitchState(ExteriorState exteriorstate);

    template <class V>
    void fields(V& v) {
        v("playerJob", playerJob);
    }

  private:
    engine::Routine waitForPlayer();
};
