#pragma once
// The career's pending scenarios and its running scenario counter. The app-wide record is
// MainController::simulationData, saved as "CareerData".
#include <memory>
#include <vector>

#include "engine/data/Result.h"
#include "game/core/SerializationCorvantis.h"
#include "game/core/SimulationData.h"

class CareerSimulationData : public SerializationCorvantis {
  public:
    std::vector<std::shared_ptr<SimulationData>> simulations;  // in map order
    int simulationCountOverAll = 0;

    // Saves MainController::simulationData as "CareerData".
    engine::Status SerializedCreerData();
    // When "CareerData" holds a record it becomes MainController::simulationData. True when loaded.
    bool DeSerializedCreerData();
    // Null scenarios are dropped and null lists inside scenarios become empty ones.
    void afterLoad();

    template <class V>
    void fields(V& v) {
        v("simulations", simulations);
        v("simulationCountOverAll", simulationCountOverAll);
    }
};
