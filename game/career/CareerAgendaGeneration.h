#pragma once
// Chooses the objectives of one career scenario from the templates: the pool the player's permits
// and the locomotive's job type allow, a number of picks, and the rotation of the objective types
// by how often each was given before (the stored use counts "Agenda" + type name).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Agenda.h"

class AgendaController;
class SimulationData;

class CareerAgendaGeneration {
  public:
    std::vector<std::shared_ptr<Agenda>> _agendadata;  // the pool of the scenario being made
    engine::Ref<AgendaController> agendaController;

    // Fills and returns the scenario's objective list (it reads trainID and stationIDs).
    AgendaList& AgendaCreation(SimulationData& scenario);

    // The stored use count of an objective type.
    static std::string useCountKey(AgendaType type);
    static int useCount(AgendaType type);
    // The templates a scenario may be given: no permit or a purchased one, and the locomotive's
    // job type or Mixed.
    static std::vector<std::shared_ptr<Agenda>> pool(const std::vector<std::shared_ptr<Agenda>>& templates,
                                                     int trainId);
    // Ascending by stored use count, with the exchange scheme.
    static void sortByUse(std::vector<std::shared_ptr<Agenda>>& list);
};
