#pragma once
// The pages of the career screen; the values index CareerScreenController::SubMenuScreens.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"

enum class CareerSubScreenNames { map = 0, profile = 1, conformation = 2 };

template <>
struct engine::EnumNames<CareerSubScreenNames> {
    static constexpr std::pair<std::string_view, CareerSubScreenNames> values[] = {
        {"map", CareerSubScreenNames::map},
        {"profile", CareerSubScreenNames::profile},
        {"conformation", CareerSubScreenNames::conformation}};
};
