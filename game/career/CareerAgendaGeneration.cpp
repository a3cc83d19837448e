/*
 * Picks objectives for a scenario by filtering the templates, sorting them by stored use count and
 * taking the front one on each pass. The count goes up with each pick, so the next sort moves that
 * type back and other types get their turn. Picks are copies; the templates themselves stay
 * unchanged.
 */
#include "game/career/CareerAgendaGeneration.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Prefs.h"
#include "game/career/AgendaController.h"
#include "game/core/AllAssetManager.h"
#include "game/core/EngineClass.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/SimulationData.h"

// The key holds the type without its score level, so the three Accuracy templates share one count
// and move through the rotation together.
std::string CareerAgendaGeneration::useCountKey(AgendaType type) {
    return "Agenda" + std::string(engine::enumName(type));
}

int CareerAgendaGeneration::useCount(AgendaType type) {
    return engine::Prefs::getInt(useCountKey(type), 0);
}

std::vector<std::shared_ptr<Agenda>> CareerAgendaGeneration::pool(
    const std::vector<std::shared_ptr<Agenda>>& templates, int trainId) {
    const PermitController* permits = MainController::permitController.get();
    const AllAssetManager* catalogue = MainController::allAssetManager.get();
    const EngineClass* engine = catalogue ? catalogue->GetRecordFromID<EngineClass>(trainId) : nullptr;
    std::vector<std::shared_ptr<Agenda>> out;
    for (const auto& t : templates) {
        if (!t) continue;
        if (t->_permitId != 0) {
            const Permit* p = permits ? permits->GetPermit(t->_permitId) : nullptr;
            if (!p || p->state != PermitState::purchased) continue;
        }
        // Without a known locomotive only Mixed templates pass.
        if (t->agendaAvalibility != JobType::Mixed && (!engine || engine->jobType != t->agendaAvalibility))
            continue;
        out.push_back(t);
    }
    return out;
}

void CareerAgendaGeneration::sortByUse(std::vector<std::shared_ptr<Agenda>>& list) {
    // The inner loop starts at 0, not i + 1, and the result is still ascending: counts 2, 0, 1
    // become 0, 2, 1 at i = 1 and 0, 1, 2 at i = 2. Entries with equal counts may change places.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = 0; j < list.size(); ++j)
            if (useCount(list[i]->agendaName) < useCount(list[j]->agendaName)) std::swap(list[i], list[j]);
}

namespace {
bool countsStops(AgendaType t) {
    return t == AgendaType::Accuracy || t == AgendaType::Timeliness;
}
}  // namespace

AgendaList& CareerAgendaGeneration::AgendaCreation(SimulationData& scenario) {
    AgendaList& list = *scenario.activeAgendas;
    const AgendaController* templates = agendaController.get();
    _agendadata =
        templates ? pool(templates->agendas, scenario.trainID) : std::vector<std::shared_ptr<Agenda>>{};
    const int level = MainController::playerdata ? MainController::playerdata->driverLevel : 1;
    int picks = 3;
    if (level >= 5) picks = engine::Random::range(3, static_cast<int>(_agendadata.size()));
    const int stations = static_cast<int>(scenario.stationIDs->size());
    for (int pick = 0; pick < picks && !_agendadata.empty(); ++pick) {
        sortByUse(_agendadata);
        // A copy of the pointer, not a reference to the front element, because the erase calls
        // below move the elements while `chosen` is still in use.
        const std::shared_ptr<Agenda> chosen = _agendadata.front();
        std::shared_ptr<Agenda> given = chosen->copy();
        const AgendaType type = given->agendaName;
        if (type == AgendaType::StationStop || countsStops(type)) given->ThresholdAssignment(&scenario);
        list.push_back(given);
        engine::Prefs::setInt(useCountKey(type), useCount(type) + 1);
        if (!countsStops(type)) {
            if (chosen->_agendaMultiple == Repeatable::no) std::erase(_agendadata, chosen);
            continue;
        }
        int sameType = 0;
        for (const auto& a : list)
            if (a->agendaName == type && sameType < stations) ++sameType;
        // Once the type's entries reach stations - 1, its templates leave the pool. With two
        // stations the first pick does this (1 >= 1); with five, a second pick counts 2 < 4 and is
        // merged below.
        if (sameType >= stations - 1) {
            std::erase_if(_agendadata, [type](const auto& a) { return a->agendaName == type; });
        } else if (list.size() > 1) {
            // The search stops before the last element, which is the objective just added and
            // would otherwise match itself.
            auto earlier = std::find_if(list.begin(), list.end() - 1,
                                        [type](const auto& a) { return a->agendaName == type; });
            if (earlier != list.end() - 1) {
                (*earlier)->numbericalTarget += given->numbericalTarget;
                list.pop_back();
            }
        }
    }
    return list;
}
