#pragma once
// Where the supervisor and the driving controls hand their penalties (ScoreController::
// CalculatePenalty) and message slots (MessageSystem::messageQueue / messageDequeue): recorded in
// order, with a log line, and passed on to the scoring and the message cards when the registry has
// connected them (the `take...` slots). Unconnected, a penalty queues its message slot itself.
// Tests and the headless drive read the records.
#include <functional>
#include <vector>

#include "game/core/PenaltyType.h"

struct SupervisorReports {
    static std::vector<PenaltyType> penalties;
    static std::vector<int> queued;    // message slots asked for
    static std::vector<int> dequeued;  // message slots taken off
    static inline std::function<void(PenaltyType)> takePenalty;
    static inline std::function<void(int)> takeMessage, takeDequeue;

    // A penalty; it shows its message card too (slot 10 overspeed, 8 station missed, 2 signal
    // passed at red, 32 buffer stop).
    static void CalculatePenalty(PenaltyType type);
    static void messageQueue(int slot);
    static void messageDequeue(int slot);
    static int penaltyCount(PenaltyType type);

    static void reset();
};
