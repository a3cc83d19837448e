#pragma once
// Whether a camera view looks from outside the vehicles (ON) or from inside one (OFF).
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

ENGINE_ENUM(ExteriorState, ON = 0, OFF = 1);
