#pragma once
// The kinds of penalty a trip can collect, in the order the penalty table keeps them.
#include "engine/data/EnumNames.h"

ENGINE_ENUM(PenaltyType, Overspeed = 0, StationMissed = 1, SignalBroke = 2, EarlyDeparture = 3,
            DoorUnclosed = 4, DoorUnopened = 5, CrashedBuffer = 6);
