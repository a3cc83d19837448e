#pragma once
// The saved records as their files name them, for the saved-record fuzz targets and their seeds.
#include "game/core/CareerSimulationData.h"
#include "game/core/DriverData.h"
#include "game/core/OptionsData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveGameEnum.h"
#include "game/core/SerializationCorvantis.h"
#include "game/core/StoredPermitData.h"

namespace fuzz {

inline void registerSavedRecords() {
    SerializationCorvantis::registerRecords();
    StoredPermitData::registerRecords();
}

// Calls f.template operator()<Record>(SaveGameEnum) for every saved record.
template <class F>
void forEachSavedRecord(F&& f) {
    f.template operator()<PlayerData>(SaveGameEnum::PlayerData);
    f.template operator()<StoredPermitData>(SaveGameEnum::PermitData);
    f.template operator()<CareerSimulationData>(SaveGameEnum::CareerData);
    f.template operator()<OptionsData>(SaveGameEnum::OptionData);
    f.template operator()<DriverData>(SaveGameEnum::DriverData);
}

}  // namespace fuzz
