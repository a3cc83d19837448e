/*
 * Saves and loads the app-wide profile through the static MainController::playerdata, and checks
 * the ranges of the instance it is called on.
 */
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

bool PlayerData::inRange() const {
    // Checking the level first bounds the product below, so the conversion to int cannot overflow.
    // Level 2 allows 0 to 300 experience.
    if (driverLevel < 1 || driverLevel > kMaxDriverLevel) return false;
    const int levelRange = static_cast<int>(200.0f * static_cast<float>(driverLevel) * 0.75f);
    return playerXp >= 0 && playerXp <= levelRange && availableCredits >= 0 && availableGems >= 0;
}
