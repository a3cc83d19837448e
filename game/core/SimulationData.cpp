/*
 * Copies a career scenario and repairs one that has just been decoded.
 */
#include "game/core/SimulationData.h"

// The copy is made field by field: a field added to the class keeps its default here until it gets
// a line of its own.
std::shared_ptr<SimulationData> SimulationData::copyOf(const SimulationData& other) {
    auto copy = std::make_shared<SimulationData>();
    copy->type = other.type;
    copy->coachID = other.coachID;
    copy->trainID = other.trainID;
    copy->routeID = other.routeID;
    copy->permitId = other.permitId;
    copy->time_Data = other.time_Data;
    copy->weather = other.weather;
    copy->time = other.time;
    copy->creditsRequired = other.creditsRequired;
    copy->creditsRewarded = other.creditsRewarded;
    copy->xpGained = other.xpGained;
    copy->no_of_Level = other.no_of_Level;
    // Only pointers are copied, so a stop added through the copy also appears in the original.
    copy->stationIDs = other.stationIDs;
    copy->permitsUsable = other.permitsUsable;
    copy->activeAgendas = other.activeAgendas;
    return copy;
}

void SimulationData::afterLoad() {
    if (!stationIDs) stationIDs = std::make_shared<IntList>();
    if (!permitsUsable) permitsUsable = std::make_shared<PermitList>();
    if (!activeAgendas) activeAgendas = std::make_shared<AgendaList>();
    // Must follow the null check above, because it dereferences the list.
    std::erase(*activeAgendas, nullptr);
}
