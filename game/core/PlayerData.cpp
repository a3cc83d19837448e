#include "game/core/PlayerData.h"

#include "engine/core/Log.h"
#include "game/core/MainController.h"
#include "game/core/SaveTextFile.h"

engine::Status PlayerData::SerializedPlayerData() {
    if (!MainController::playerdata) {
        engine::log::debug("no player profile to save yet");
        return engine::fail("no player profile to save yet");
    }
    return SaveTextFile::SaveData(SaveGameEnum::PlayerData, *MainController::playerdata);
}

bool PlayerData::DeSerializedPlayerData() {
    return SaveTextFile::LoadHeld(SaveGameEnum::PlayerData, MainController::playerdata);
}
