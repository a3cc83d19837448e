#pragma once
// The seven pages of the free-drive screen, in the order the player goes through them; the values
// index DriveScreenController::SubMenuScreens and the tab column, and are saved in DriverData.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"

enum class DriveSubScreenNames {
    train = 0,
    coach = 1,
    fromroute = 2,
    torooute = 3,
    weather = 4,
    time = 5,
    conformed = 6
};
inline constexpr int kDriveSubScreenCount = 7;

template <>
struct engine::EnumNames<DriveSubScreenNames> {
    static constexpr std::pair<std::string_view, DriveSubScreenNames> values[] = {
        {"train", DriveSubScreenNames::train},         {"coach", DriveSubScreenNames::coach},
        {"fromroute", DriveSubScreenNames::fromroute}, {"torooute", DriveSubScreenNames::torooute},
        {"weather", DriveSubScreenNames::weather},     {"time", DriveSubScreenNames::time},
        {"conformed", DriveSubScreenNames::conformed}};
};
