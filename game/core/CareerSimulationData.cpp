#include "game/core/CareerSimulationData.h"

#include "engine/core/Log.h"
#include "game/core/MainController.h"
#include "game/core/SaveTextFile.h"

engine::Status CareerSimulationData::SerializedCreerData() {
    return SaveTextFile::SaveHeld(SaveGameEnum::CareerData, MainController::simulationData,
                                  "no career record to save");
}

bool CareerSimulationData::DeSerializedCreerData() {
    return SaveTextFile::LoadHeld(SaveGameEnum::CareerData, MainController::simulationData);
}

void CareerSimulationData::afterLoad() {
    std::erase(simulations, nullptr);
    // A scenario reached twice (one object in two places) is repaired once; that is harmless.
    for (auto& s : simulations) s->afterLoad();
}
