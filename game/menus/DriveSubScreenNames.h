#pragma once
// The seven pages of the free-drive screen, in the order the player goes through them; the values
// index DriveScreenController::SubMenuScreens and the tab column, and are saved in DriverData.
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

ENGINE_ENUM(DriveSubScreenNames, train = 0, coach = 1, fromroute = 2, torooute = 3, weather = 4, time = 5,
            conformed = 6);
inline constexpr int kDriveSubScreenCount = 7;
