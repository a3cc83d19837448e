#pragma once
// The kinds of vehicle a train is made of.
#include <string_view>
#include <utility>

#include "engine/data/EnumNames.h"

ENGINE_ENUM(CoachModel, Engine = 0,  // a locomotive
            SeatedEngine = 1,        // a locomotive with passenger seating
            Passenger = 2, Restaurant = 3, Freight = 4,
            EngineReverse = 5,  // a locomotive kind treated like a repeated Engine by the interior rule
            Generator = 6);
