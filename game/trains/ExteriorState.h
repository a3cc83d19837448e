#pragma once
// Whether a camera view looks from outside the vehicles (ON) or from inside one (OFF).
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"

enum class ExteriorState { ON = 0, OFF = 1 };

template <>
struct engine::EnumNames<ExteriorState> {
    static constexpr std::pair<std::string_view, ExteriorState> values[] = {{"ON", ExteriorState::ON},
                                                                            {"OFF", ExteriorState::OFF}};
};
