/*
 * Keeps the career's list of pending scenarios filled, building each from a locomotive, a coach
 * where needed, a route, weather, a start hour and objectives. GenerateLevels loads the saved
 * career, has CareerLevelGeneration work out the possible starts, and calls makeScenario until the
 * target is met or the starts run out; a second pass swaps out finished scenarios. makeScenario
 * hands a fresh SimulationData to CreateNewLevelGeneration, which draws the parts in a fixed
 * order. Both passes share MainController::simulationData and the route generator's fromRoutes,
 * which PossibilityRoute must have filled beforehand.
 */
#include "game/career/CareerGeneration.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Prefs.h"
#include "game/career/AgendaController.h"
#include "game/career/CareerLevelGeneration.h"
#include "game/career/CareerScreenController.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/ConditionClass.h"
#include "game/core/EngineClass.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/menus/MenuController.h"
#include "game/menus/UIManager.h"

ENGINE_REGISTER_COMPONENT(CareerGeneration)

namespace {
AllAssetManager* catalogue() {
    return MainController::allAssetManager.get();
}
}  // namespace

// Turns the driver level into the number of pending scenarios, from 3 to 7. The quotient is
// truncated: level 9 gives 3.6 and so 3, level 10 gives 4, level 17 gives 6.8 and so 6, and from
// level 18 on the result is 7. Without player data the level counts as 1.
int CareerGeneration::availableRouteValue() {
    const int level = MainController::playerdata ? MainController::playerdata->driverLevel : 1;
    const double r = level / 2.5;
    if (r > 3 && r < 7) return static_cast<int>(r);
    if (r > 7) return 7;
    return 3;
}

// A reference that is already set wins, then the career screen's, then a component on the same
// object. The find is kept for later calls; the result can still be null, so callers test it.
CareerLevelGeneration* CareerGeneration::level() {
    if (!levelGeneration && CareerScreenController)
        levelGeneration = CareerScreenController->CareerLevelGeneration;
    if (!levelGeneration && hasObject()) levelGeneration = object().getComponent<CareerLevelGeneration>();
    return levelGeneration.get();
}

AgendaController* CareerGeneration::agendas() {
    if (!agendaController && CareerScreenController)
        agendaController = CareerScreenController->agendaController;
    if (!agendaController && hasObject()) agendaController = object().getComponent<AgendaController>();
    return agendaController.get();
}

// Parts drawn before a failure stay in the scenario, and the novelty changes their selection made
// are not taken back, so a caller must discard the object when this returns false.
bool CareerGeneration::CreateNewLevelGeneration(SimulationData& s) {
    CareerLevelGeneration* route = level();
    AllAssetManager* c = catalogue();
    if (!route || !c) return false;
    auto fail = [&](const std::string& why) {
        engine::log::debug("career: no scenario from this start: " + why);
        return false;
    };
    s.trainID = route->EngineSelectionAutoMatic();
    if (s.trainID == 0) return fail(route->failure);
    const EngineClass* engine = c->GetRecordFromID<EngineClass>(s.trainID);
    // Only a mixable engine gets a coach here; for any other formation coachID is left untouched.
    if (engine && engine->formationType == FormationType::mixable) {
        s.coachID = route->CoachSelectionAutoMatic();
        if (s.coachID == 0) return fail(route->failure);
    }
    // Index 0 takes the front of fromRoutes, so the order of that list decides where the trip
    // begins.
    if (!route->RouteSelection(0, 1)) return fail(route->failure);
    s.stationIDs->assign(route->stationid.begin(), route->stationid.end());
    s.routeID = CareerLevelGeneration::FetchRouteIdFromFromRoute(route->stationid);
    s.weather = route->WeatherData();
    if (s.weather == 0) return fail(route->failure);
    s.time = route->TimeData();
    if (s.time == 0) return fail(route->failure);
    const ConditionClass* time = c->GetRecordFromID<ConditionClass>(s.time);
    // The condition's id stays in time, while time_Data gets an hour drawn from that condition's
    // range, or 0 when its record is not found.
    s.time_Data = time ? engine::Random::range(time->_startingRange, time->_endRange) : 0.0f;
    // Objectives come after the train, route, weather and time, so AgendaCreation receives a
    // scenario with those already filled; the level number and reward flag are set later.
    careerAgendaGeneration.agendaController = agendas();
    careerAgendaGeneration.AgendaCreation(s);
    s.no_of_Level = MainController::simulationData->simulationCountOverAll;
    s.isRewards = route->IsReward();
    s.IsSucess = false;
    return true;
}

std::shared_ptr<SimulationData> CareerGeneration::makeScenario(const char* how) {
    CareerSimulationData& career = *MainController::simulationData;
    CareerLevelGeneration* route = level();
    // The start is remembered up front because RouteSelection may take it out of fromRoutes while
    // the scenario is being filled.
    CityClass* start = route && !route->fromRoutes.empty() ? route->fromRoutes.front() : nullptr;
    careerData = std::make_shared<SimulationData>();
    // Raised before filling because CreateNewLevelGeneration copies the counter into no_of_Level;
    // a failure lowers it again, so no level number is skipped.
    career.simulationCountOverAll += 1;
    if (CreateNewLevelGeneration(*careerData)) {
        engine::log::debug(std::string("career: ") + how + " " + summary(*careerData));
        return careerData;
    }
    career.simulationCountOverAll -= 1;
    // Dropping the failed start is what lets the loops in GenerateLevels end, since they retry for
    // as long as fromRoutes has entries.
    if (route && start) std::erase(route->fromRoutes, start);
    careerData.reset();
    return nullptr;
}

void CareerGeneration::GenerateLevels() {
    isGenerate = false;
    if (!MainController::simulationData)
        MainController::simulationData = std::make_shared<CareerSimulationData>();
    MainController::simulationData->DeSerializedCreerData();
    saveCareer();
    CareerSimulationData& career = *MainController::simulationData;
    // A one-time reset: pending scenarios are cleared and their numbers given back, so a counter
    // of 12 with 5 pending returns to 7. Storing 6 keeps the branch from running again.
    if (engine::Prefs::getInt("SimulationDataRemovedR", 0) <= 5) {
        career.simulationCountOverAll -= static_cast<int>(career.simulations.size());
        career.simulations.clear();
        engine::Prefs::setInt("SimulationDataRemovedR", 6);
        engine::Prefs::setInt("SetSenario", 0);
    }
    // Must come before the first agendas() and level() calls below, which fall back on this screen
    // for their parts.
    if (UIManager* ui = MenuController::ui_manager.get())
        if (auto* screen = dynamic_cast<::CareerScreenController*>(ui->screen(ScreenNames::career)))
            CareerScreenController = screen;
    if (AgendaController* templates = agendas()) templates->Init();
    CareerLevelGeneration* route = level();
    if (route) {
        route->GetStationCount();
        route->PossibilityRoute(false);
    }
    const int target = availableRouteValue();
    // Each round either adds a scenario or loses a start, so the loop ends even when the target
    // cannot be reached.
    while (route && static_cast<int>(career.simulations.size()) < target && !route->fromRoutes.empty()) {
        if (auto made = makeScenario("made")) {
            career.simulations.push_back(made);
            isGenerate = true;
        }
    }
    // The index moves on only past a kept or replaced entry. When no replacement can be made, the
    // next scenario has slid into position i and must be looked at there.
    for (std::size_t i = 0; route && i < career.simulations.size();) {
        if (!career.simulations[i] || !career.simulations[i]->IsSucess) {
            ++i;
            continue;
        }
        isGenerate = true;
        career.simulations.erase(career.simulations.begin() + static_cast<std::ptrdiff_t>(i));
        // Runs after the erase so that the finished scenario no longer blocks its own start
        // station.
        route->PossibilityRoute(true);
        // A start that leads to no scenario is dropped; the next one is tried, as when making.
        std::shared_ptr<SimulationData> made;
        while (!made && !route->fromRoutes.empty()) made = makeScenario("replaced");
        if (made) {
            career.simulations.insert(career.simulations.begin() + static_cast<std::ptrdiff_t>(i), made);
            ++i;
        }
    }
    if (isGenerate)
        if (PermitController* permits = MainController::permitController.get()) permits->PermitSerialize();
    saveCareer();
}

void CareerGeneration::saveCareer() {
    if (CareerSimulationData* career = MainController::simulationData.get())
        if (engine::Status saved = career->SerializedCreerData(); !saved)
            engine::log::warning("career: the career file was not saved: " + saved.error());
}

std::string CareerGeneration::summary(const SimulationData& s) {
    std::string stations;
    // Ids are joined with dashes, so stations 3, 7 and 9 read 3-7-9.
    for (int id : *s.stationIDs) stations += (stations.empty() ? "" : "-") + std::to_string(id);
    char hour[16];
    std::snprintf(hour, sizeof hour, "%.2f", static_cast<double>(s.time_Data));
    std::string line = "level " + std::to_string(s.no_of_Level) + " loco " + std::to_string(s.trainID) +
                       " coach " + std::to_string(s.coachID) + " stations " + stations + " route " +
                       std::to_string(s.routeID) + " weather " + std::to_string(s.weather) + " time " +
                       std::to_string(s.time) + " hour " + hour + (s.isRewards ? " reward" : "") +
                       " objectives";
    for (const auto& a : *s.activeAgendas) {
        char target[16];
        // The %g format drops trailing zeros: a target of 40 prints as 40 and 2.5 as 2.5.
        std::snprintf(target, sizeof target, "%g", static_cast<double>(a->numbericalTarget));
        line += " " + std::string(engine::enumName(a->agendaName)) + ":" + target;
    }
    return line;
}
