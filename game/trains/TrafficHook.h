#pragma once
// How the track registry steps the trains: when its component starts, the registry starts the
// proximity routine over its trains (TrackManager::checkProximity, which the trains answer). The
// train types' registration (TrainManager::registerTypes, at start-up of the program) sets it;
// unset (a program without trains), the registry starts no proximity routine.
#include <functional>

#include "engine/core/Routine.h"

class TrackManager;

struct TrafficHook {
    static inline std::function<engine::Routine(TrackManager&)> proximity;
};
