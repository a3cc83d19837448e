#pragma once
// The kinds of vehicle a train is made of.
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"

enum class CoachModel {
    Engine = 0,        // a locomotive
    SeatedEngine = 1,  // a locomotive with passenger seating
    Passenger = 2,
    Restaurant = 3,
    Freight = 4,
    EngineReverse = 5,  // a locomotive kind treated like a repeated Engine by the interior rule
    Generator = 6,
};

template <>
struct engine::EnumNames<CoachModel> {
    static constexpr std::pair<std::string_view, CoachModel> values[] = {
        {"Engine", CoachModel::Engine},       {"SeatedEngine", CoachModel::SeatedEngine},
        {"Passenger", CoachModel::Passenger}, {"Restaurant", CoachModel::Restaurant},
        {"Freight", CoachModel::Freight},     {"EngineReverse", CoachModel::EngineReverse},
        {"Generator", CoachModel::Generator}};
};
