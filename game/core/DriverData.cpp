/*
 * Moves the free-drive choices between MainController::driverData and their save slot; both
 * methods act on that shared record, not on the object they are called on.
 */
#include "game/core/DriverData.h"

#include "game/core/MainController.h"
#include "game/core/SaveTextFile.h"

engine::Status DriverData::SerializedDriverData() {
    return SaveTextFile::SaveHeld(SaveGameEnum::DriverData, MainController::driverData,
                                  "no free-drive record to save");
}

bool DriverData::DeSerializedDriverData() {
    return SaveTextFile::LoadHeld(SaveGameEnum::DriverData, MainController::driverData);
}
