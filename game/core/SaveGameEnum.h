#pragma once
// The saved records by name. A value's name is both its file name (without ".dat") and its cloud
// snapshot name.
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

ENGINE_ENUM(SaveGameEnum, PlayerData = 0, PermitData = 1, CareerData = 2, OptionData = 4, DriverData = 5);

// "PlayerData", "PermitData", ...; empty for a value without a name.
inline std::string recordName(SaveGameEnum value) {
    return std::string(engine::enumName(value));
}
