#pragma once
// The kinds of penalty a trip can collect, in the order the penalty table keeps them.
enum class PenaltyType {
    Overspeed = 0,
    StationMissed = 1,
    SignalBroke = 2,
    EarlyDeparture = 3,
    DoorUnclosed = 4,
    DoorUnopened = 5,
    CrashedBuffer = 6
};
