#pragma once
// The pages of the career screen; the values index CareerScreenController::SubMenuScreens.
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

ENGINE_ENUM(CareerSubScreenNames, map = 0, profile = 1, conformation = 2);
