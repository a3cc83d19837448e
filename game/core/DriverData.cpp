#include "game/core/DriverData.h"

#include "game/core/MainController.h"
#include "game/core/SaveTextFile.h"

engine::Status DriverData::SerializedDriverData() {
    if (!MainController::driverData) return engine::fail("no free-drive record to save");
    return SaveTextFile::SaveData(SaveGameEnum::DriverData, *MainController::driverData);
}

bool DriverData::DeSerializedDriverData() {
    auto loaded = SaveTextFile::LoadData<DriverData>(SaveGameEnum::DriverData);
    if (!loaded) return false;
    MainController::driverData = std::move(loaded);
    return true;
}
