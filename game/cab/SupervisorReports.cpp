/*
 * Static records of penalties and message slots, written before the matching callback runs, so a
 * callback already finds its own entry there. A penalty without a callback goes on through
 * messageQueue.
 */
#include "game/cab/SupervisorReports.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

std::vector<PenaltyType> SupervisorReports::penalties;
std::vector<int> SupervisorReports::queued;
std::vector<int> SupervisorReports::dequeued;

namespace {
// Returns -1 for a type without a card; CalculatePenalty then records the penalty but queues
// nothing.
int messageOf(PenaltyType type) {
    switch (type) {
        case PenaltyType::Overspeed:
            return 10;
        case PenaltyType::StationMissed:
            return 8;
        case PenaltyType::SignalBroke:
            return 2;
        case PenaltyType::CrashedBuffer:
            return 32;
        default:
            return -1;
    }
}
}  // namespace

void SupervisorReports::CalculatePenalty(PenaltyType type) {
    penalties.push_back(type);
    engine::log::debug("penalty " + std::to_string(static_cast<int>(type)));
    // A connected takePenalty replaces the queueing below, so the card shows only if that function
    // asks for it.
    if (takePenalty) {
        takePenalty(type);
    } else if (const int slot = messageOf(type); slot >= 0) {
        messageQueue(slot);
    }
}

void SupervisorReports::messageQueue(int slot) {
    queued.push_back(slot);
    engine::log::debug("message " + std::to_string(slot));
    if (takeMessage) takeMessage(slot);
}

void SupervisorReports::messageDequeue(int slot) {
    // The slot stays in `queued`: both lists are histories, not the set of cards now waiting.
    dequeued.push_back(slot);
    if (takeDequeue) takeDequeue(slot);
}

int SupervisorReports::penaltyCount(PenaltyType type) {
    return static_cast<int>(std::count(penalties.begin(), penalties.end(), type));
}

// Drops the connections too, so the callbacks must be connected again after a reset.
void SupervisorReports::reset() {
    penalties.clear();
    queued.clear();
    dequeued.clear();
    takePenalty = nullptr;
    takeMessage = takeDequeue = nullptr;
}
