#include "game/core/OptionsData.h"

#include "game/core/MainController.h"
#include "game/core/SaveTextFile.h"

engine::Status OptionsData::SerializedOptionsData() {
    if (!MainController::optionData) return engine::fail("no options record to save");
    return SaveTextFile::SaveData(SaveGameEnum::OptionData, *MainController::optionData);
}

bool OptionsData::DeSerializeOptionData() {
    auto loaded = SaveTextFile::LoadData<OptionsData>(SaveGameEnum::OptionData);
    if (!loaded) return false;
    MainController::optionData = std::move(loaded);
    return true;
}
