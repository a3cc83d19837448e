/*
 * Saves and loads the player's options through SaveTextFile; both methods work on the shared
 * record, so the instance they are called on does not matter.
 */
#include "game/core/OptionsData.h"

#include "game/core/MainController.h"
#include "game/core/SaveTextFile.h"

engine::Status OptionsData::SerializedOptionsData() {
    return SaveTextFile::SaveHeld(SaveGameEnum::OptionData, MainController::optionData,
                                  "no options record to save");
}

bool OptionsData::DeSerializeOptionData() {
    return SaveTextFile::LoadHeld(SaveGameEnum::OptionData, MainController::optionData);
}
