#include "game/core/CareerSimulationData.h"

#include "engine/core/Log.h"
#include "game/core/MainController.h"
#include "game/core/SaveTextFile.h"

engine::Status CareerSimulationData::SerializedCreerData() {
    if (!MainController::simulationData) return engine::fail("no career record to save");
    return SaveTextFile::SaveData(SaveGameEnum::CareerData, *MainController::simulationData);
}

bool CareerSimulationData::DeSerializedCreerData() {
    auto loaded = SaveTextFile::LoadData<CareerSimulationData>(SaveGameEnum::CareerData);
    if (!loaded) return false;
    MainController::simulationData = std::move(loaded);
    return true;
}

void CareerSimulationData::afterLoad() {
    std::erase(simulations, nullptr);
    // A scenario reached twice (one object in two places) is repaired once; that is harmless.
    for (auto& s : simulations) s->afterLoad();
}
