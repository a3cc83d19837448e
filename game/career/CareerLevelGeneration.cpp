/*
 * Chooses the parts of a career scenario from the player's permits, using a novelty count per
 * permit to vary the choice. PossibilityRoute collects the start stations, RouteSelection picks a
 * start, walks the city graph for destinations and lays the path, and the loco, coach, weather and
 * time methods each return an id, with 0 for failure. GetStationCount must run before routes are
 * selected, since Traverse reads its limit, and PossibilityRoute must fill fromRoutes first.
 * PermitId is a scratch list that these steps overwrite, so its content is good only until the
 * next selection. The reason for a failed choice is left in failure.
 */
#include "game/career/CareerLevelGeneration.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/DrivingPermit.h"
#include "game/core/LocationPermit.h"
#include "game/core/LocoPermit.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/Routeinfo.h"

ENGINE_REGISTER_COMPONENT(CareerLevelGeneration)

namespace {
PermitController* permits() {
    return MainController::permitController.get();
}
AllAssetManager* catalogue() {
    return MainController::allAssetManager.get();
}
// The controller's own route data takes precedence; the catalogue's is the fallback, and null
// means neither exists.
Routeinfo* routeInfo() {
    if (Routeinfo* info = MainController::routeInfo.get()) return info;
    AllAssetManager* c = catalogue();
    return c ? c->routeInfo() : nullptr;
}
// Null when there is no permit controller or no node, so callers can skip stations without a
// permit.
Permit* locationPermitOf(const CityClass* node) {
    PermitController* p = permits();
    return p && node ? p->GetPermit(node->permitId) : nullptr;
}
void storeNovelty(const Permit& permit) {
    if (PermitController* p = permits()) p->storedPermitData.UpdateNovelty(*p, permit.permitId);
}
bool contains(const std::vector<CityClass*>& list, const CityClass* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
}
}  // namespace

// Sorts in place, lowest novelty first, although the comparison looks reversed: the inner loop
// restarts at 0 and so inserts each item into the sorted part before it. Novelties 3, 1, 2 become
// 1, 3, 2 and then 1, 2, 3. Callers rely on the least used permit being at the front.
std::vector<Permit*>& CareerLevelGeneration::PercentageOfUsage(std::vector<Permit*>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = 0; j < list.size(); ++j)
            if (list[i]->novelty < list[j]->novelty) std::swap(list[i], list[j]);
    return list;
}

// Makes the chosen permit less likely next time by raising it one step up to its limit, while the
// others fall one step but not below 1. With A at 1 and B at 2, choosing A gives A 2 and B 1, so B
// sorts first on the next draw. The list is not sorted again here, so the chosen permit keeps its
// place.
void CareerLevelGeneration::NovaltyIncreases_Decrease(const std::vector<Permit*>& list, int chosenPermitId) {
    for (Permit* p : list) {
        if (p->permitId == chosenPermitId) {
            if (p->novelty < p->novaltyLimit) p->novelty += 1;
        } else if (p->novelty > 1) {
            p->novelty -= 1;
        }
        storeNovelty(*p);
    }
}

// Takes the largest rangeMax among purchased stop-limit permits, truncated to a whole number, and
// 1 when there is none. Ranges of 2 and 4 give 4, whatever their order.
void CareerLevelGeneration::GetStationCount() {
    inBetweenStop = 1;
    PermitController* p = permits();
    if (!p) return;
    for (Permit* permit : p->getPermitsByCategory(PermitCategory::Driving)) {
        const auto* driving = dynamic_cast<const DrivingPermit*>(permit);
        if (!driving || driving->type != DrivingPermitType::StopLimit ||
            driving->state != PermitState::purchased)
            continue;
        if (driving->rangeMax > static_cast<float>(inBetweenStop))
            inBetweenStop = static_cast<int>(driving->rangeMax);
    }
}

// Rebuilds the start candidates and the availability flags that Traverse reads. Stations that
// already begin a pending scenario are passed over at first; with orderByNovelty the remaining
// ones are then sorted so that the least used start comes first.
void CareerLevelGeneration::PossibilityRoute(bool orderByNovelty) {
    isNewGrenerationLevel = orderByNovelty;
    fromRoutes.clear();
    cityId.clear();
    PermitId.clear();
    PermitController* p = permits();
    if (p)
        for (Permit* permit : p->GetAvailablePermitsByCategory(PermitCategory::Location))
            if (const auto* location = dynamic_cast<const LocationPermit*>(permit))
                cityId.push_back(location->cityId);
    std::vector<CityClass*> permitted;
    // One branch is a temporary, so the conditional yields a copy of the list, and the const
    // reference keeps that copy alive to the end of the method.
    const auto& scenarios = MainController::simulationData ? MainController::simulationData->simulations
                                                           : std::vector<std::shared_ptr<SimulationData>>{};
    if (Routeinfo* info = routeInfo())
        for (const auto& ref : info->cities) {
            CityClass* node = ref.get();
            if (!node) continue;
            // Flags are cleared for every node before any test, so a station whose permit no
            // longer applies does not keep its old mark.
            node->isAvailable = false;
            node->isPermit = false;
            if (node->isJunction()) continue;
            if (std::find(cityId.begin(), cityId.end(), node->stationid) == cityId.end()) continue;
            node->isAvailable = true;
            node->isPermit = true;
            permitted.push_back(node);
            const bool startsScenario =
                std::any_of(scenarios.begin(), scenarios.end(), [node](const auto& s) {
                    return s && !s->stationIDs->empty() && s->stationIDs->front() == node->stationid;
                });
            if (!startsScenario) {
                fromRoutes.push_back(node);
                if (Permit* own = locationPermitOf(node)) PermitId.push_back(own);
            }
        }
    // When every permitted station already begins a scenario, starts may repeat. PermitId is empty
    // in that case, so the novelty ordering below changes nothing.
    if (fromRoutes.empty()) fromRoutes = permitted;
    // Drops starts that share no route with another candidate. The comparison is made within the
    // list itself, so a list of one ends up empty. The index advances only past kept entries,
    // because an erase moves the next one into position i.
    for (std::size_t i = 0; i < fromRoutes.size();) {
        const CityClass* candidate = fromRoutes[i];
        const bool shares =
            std::any_of(fromRoutes.begin(), fromRoutes.end(), [candidate](const CityClass* other) {
                return other->stationid != candidate->stationid &&
                       std::any_of(candidate->route_id.begin(), candidate->route_id.end(),
                                   [other](int r) { return other->liesOnRoute(r); });
            });
        if (shares) {
            ++i;
            continue;
        }
        // The permit leaves together with its station, so that PermitId and fromRoutes still match
        // for RouteOrderData.
        std::erase_if(PermitId,
                      [candidate](const Permit* permit) { return permit->permitId == candidate->permitId; });
        fromRoutes.erase(fromRoutes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The order matters: permits without an asset id go first, the rest are sorted by novelty, and
    // only then is that order carried over to the stations.
    if (isNewGrenerationLevel) {
        RemoveUnwantedData(PermitId);
        PercentageOfUsage(PermitId);
        RouteOrderData(PermitId, fromRoutes);
    }
}

std::vector<Permit*>& CareerLevelGeneration::RemoveUnwantedData(std::vector<Permit*>& list) {
    std::erase_if(list, [](const Permit* permit) { return permit->assetBundleId.empty(); });
    return list;
}

// Brings nodes into the order of their permits by swapping each match into the permit's position.
// For permits 5, 3 and nodes with permits 3, 5, the first pass swaps the nodes to 5, 3 and the
// second leaves them. The test on i covers a permit list longer than the node list.
std::vector<CityClass*>& CareerLevelGeneration::RouteOrderData(const std::vector<Permit*>& list,
                                                               std::vector<CityClass*>& nodes) {
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = 0; j < nodes.size(); ++j)
            if (nodes[j]->permitId == list[i]->permitId && i < nodes.size()) std::swap(nodes[i], nodes[j]);
    return nodes;
}

// Walks the graph depth first and collects stations in toRoutes, which doubles as the visited
// list. The start itself can be collected on the way back from a neighbour, which is why
// RouteSelection erases it afterwards.
void CareerLevelGeneration::Traverse(CityClass* node) {
    const bool fromJunction = node->isJunction();
    for (const auto& c : node->next_cities) {
        CityClass* x = c.Cities.get();
        if (!x || contains(toRoutes, x)) continue;
        // The size is tested before adding, so with inBetweenStop at 2 this side still adds a
        // third station and stops once three are collected.
        if (!x->isPermit || static_cast<int>(toRoutes.size()) > inBetweenStop || !x->isAvailable) continue;
        if (!x->isJunction()) toRoutes.push_back(x);
        Traverse(x);
    }
    for (const auto& c : node->previous_cities) {
        CityClass* x = c.Cities.get();
        if (!x || contains(toRoutes, x)) continue;
        // Junctions are never collected: a step from one junction into another could loop.
        if (fromJunction && x->isJunction()) continue;
        if (!x->isJunction()) toRoutes.push_back(x);
        Traverse(x);
    }
}

// Works in two stages. Type 1 takes index as a position in fromRoutes, gathers the destinations
// and calls itself with type 0; type 0 takes index as a position in toRoutes and lays the path
// from fromObject, so it needs an earlier type 1 call. On success stationid holds at least two
// stations whose first two share a route.
bool CareerLevelGeneration::RouteSelection(int index, int type) {
    failure.clear();
    if (type == 0) {
        stationid.clear();
        if (index < 0 || static_cast<std::size_t>(index) >= toRoutes.size() || !fromObject) {
            failure = "no destination";
            return false;
        }
        toObject = toRoutes[static_cast<std::size_t>(index)];
        AllAssetManager* c = catalogue();
        if (!c) {
            failure = "no catalogue";
            return false;
        }
        // The path list belongs to the shared catalogue, so results of an earlier search must go
        // first; the test for an empty list below would otherwise pass on old data.
        c->CityList_Route.clear();
        c->TraverseTravelCity(fromObject, toObject, true, RouteInfoMenu());
        if (c->CityList_Route.empty()) c->TraverseTravelCity(fromObject, toObject, false, RouteInfoMenu());
        IsSelect();
        if (stationid.size() < 2) {
            failure = "no path from " + fromObject->cityName() + " to " + toObject->cityName();
            stationid.clear();
            return false;
        }
        if (FetchRouteIdFromFromRoute(stationid) == 0) {
            failure = "no route shared by the first stops from " + fromObject->cityName() + " to " +
                      toObject->cityName();
            stationid.clear();
            return false;
        }
        return true;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= fromRoutes.size()) {
        failure = "no start";
        return false;
    }
    fromObject = fromRoutes[static_cast<std::size_t>(index)];
    toObject = nullptr;
    stationid.clear();
    toRoutes.clear();
    Traverse(fromObject);
    std::erase(toRoutes, fromObject);
    // A used start is taken out only while more than two remain, so a short list can serve several
    // scenarios. This happens before a destination is known, so a start that then fails is used up
    // as well.
    if (fromRoutes.size() > 2) fromRoutes.erase(fromRoutes.begin() + index);
    PermitId.clear();
    for (CityClass* node : toRoutes)
        if (Permit* own = locationPermitOf(node)) PermitId.push_back(own);
    // PermitId is not sorted here; where each station has its own permit, the call just moves
    // stations with a permit ahead of those without one.
    RouteOrderData(PermitId, toRoutes);
    const int n = static_cast<int>(toRoutes.size());
    if (n == 0) {
        failure = "no destination from " + fromObject->cityName();
        return false;
    }
    // Two draws favour the later entries. With n = 4 and an exclusive upper bound, a is 0 to 2 and
    // d is a to 3; for even draws, index 0 comes up 1 time in 12 and index 3 comes up 13 times in
    // 36.
    const int a = engine::Random::range(0, n - 1);
    const int d = engine::Random::range(a, n);
    if (!RouteSelection(d, 0)) return false;
    IsSelect();
    return true;
}

// Reads the station ids from the first path found, leaving junctions out. It is more than a read:
// each call that finds a path also shifts the novelty of the start permits.
void CareerLevelGeneration::IsSelect() {
    stationid.clear();
    AllAssetManager* c = catalogue();
    if (!c || c->CityList_Route.empty()) return;
    for (const CityClass* node : c->CityList_Route.front().cities)
        if (node && !node->isJunction()) stationid.push_back(node->stationid);
    RouteSelectionPermit(stationid);
}

// Compares each remaining start with the path. A match at either end adds 3 and one in between
// adds 1, while the first mismatch takes off 1. For path A, B, C and start B at novelty 2, A
// lowers it to 1, B raises it to 2, and C changes nothing.
void CareerLevelGeneration::RouteSelectionPermit(const std::vector<int>& path) {
    AllAssetManager* c = catalogue();
    for (CityClass* from : fromRoutes) {
        from->isNovalty = false;
        Permit* own = locationPermitOf(from);
        if (!own) continue;
        for (std::size_t p = 0; p < path.size(); ++p) {
            const CityClass* station = c ? c->GetCityClassFromID(path[p]) : nullptr;
            if (station && from->permitId == station->permitId) {
                const int bump = p == 0 || p + 1 == path.size() ? 3 : 1;
                // The limit is tested before the addition, so a novelty of 4 with a limit of 5
                // becomes 7 at an end station.
                if (own->novelty < own->novaltyLimit) own->novelty += bump;
            } else if (!from->isNovalty) {
                if (own->novelty > 1) own->novelty -= 1;
                // Marks the start as already lowered, so a long path costs it one step and not one
                // per station.
                from->isNovalty = true;
            }
            storeNovelty(*own);
        }
    }
}

// Returns the first route of the first station that the second also has: routes 4, 7 against 7, 4
// give 4. Since 0 means no shared route, a real route cannot use that id.
int CareerLevelGeneration::FetchRouteIdFromFromRoute(const std::vector<int>& ids) {
    AllAssetManager* c = catalogue();
    if (!c || ids.size() < 2) return 0;
    const CityClass* first = c->GetCityClassFromID(ids[0]);
    const CityClass* second = c->GetCityClassFromID(ids[1]);
    if (!first || !second) return 0;
    for (int a : first->route_id)
        for (int b : second->route_id)
            if (a == b) return a;
    return 0;
}

std::vector<Permit*>& CareerLevelGeneration::RemoveUnwatedLoco(std::vector<Permit*>& list, Engine_type kind) {
    std::erase_if(list, [kind](const Permit* permit) {
        const auto* loco = dynamic_cast<const LocoPermit*>(permit);
        return !loco || loco->enginetype != kind;
    });
    return list;
}

void CareerLevelGeneration::RemoveUnwantedCondition(ConditionType kind) {
    std::erase_if(PermitId, [kind](const Permit* permit) {
        const auto* driving = dynamic_cast<const DrivingPermit*>(permit);
        return !driving || driving->condition != kind;
    });
}

// Filters by kind before touching novelty, so engines and coaches are balanced separately.
int CareerLevelGeneration::locoSelection(Engine_type kind) {
    PermitController* p = permits();
    PermitId = p ? p->GetAvailablePermitsByCategory(PermitCategory::Loco) : std::vector<Permit*>{};
    RemoveUnwatedLoco(PermitId, kind);
    // Has to run before the test for an empty list. Without an available coach, a mixable engine
    // would only fail later, at the coach step of CreateNewLevelGeneration.
    if (kind == Engine_type::engine && p && !p->isAvailableCoach()) p->ReturnAvailableEngineOnly(PermitId);
    if (PermitId.empty()) {
        failure = kind == Engine_type::engine ? "no locomotive" : "no coach";
        return 0;
    }
    PercentageOfUsage(PermitId);
    NovaltyIncreases_Decrease(PermitId, PermitId.front()->permitId);
    // Each permit that can reach this line must have at least one asset id, because front() on an
    // empty container is undefined.
    return PermitId.front()->assetBundleId.front();
}

int CareerLevelGeneration::EngineSelectionAutoMatic() {
    return locoSelection(Engine_type::engine);
}

int CareerLevelGeneration::CoachSelectionAutoMatic() {
    return locoSelection(Engine_type::coach);
}

// Leaves the available permits of one condition in PermitId, lowest novelty first. The novelty
// shift comes before the filter and covers all available driving permits, so the permit it raises
// can be of another kind than the one the caller uses.
void CareerLevelGeneration::conditionSelection(ConditionType kind) {
    PermitController* p = permits();
    PermitId = p ? p->GetAvailablePermitsByCategory(PermitCategory::Driving) : std::vector<Permit*>{};
    PercentageOfUsage(PermitId);
    if (!PermitId.empty()) NovaltyIncreases_Decrease(PermitId, PermitId.front()->permitId);
    RemoveUnwantedCondition(kind);
    if (PermitId.empty()) failure = kind == ConditionType::Weather ? "no weather" : "no time of day";
}

int CareerLevelGeneration::WeatherData() {
    conditionSelection(ConditionType::Weather);
    return PermitId.empty() ? 0 : PermitId.front()->assetBundleId.front();
}

int CareerLevelGeneration::TimeData() {
    conditionSelection(ConditionType::Time);
    if (PermitId.empty()) return 0;
    // Time of day is drawn at random among the permits left, unlike weather, which takes the front
    // of the sorted list.
    const int k = engine::Random::range(0, static_cast<int>(PermitId.size()));
    return PermitId[static_cast<std::size_t>(k)]->assetBundleId.front();
}

// Allows one pending reward scenario at a time: any existing one rules out another. Otherwise one
// of the three values 0, 1 and 2 wins, a chance of one in three for an even draw.
bool CareerLevelGeneration::IsReward() const {
    if (const CareerSimulationData* career = MainController::simulationData.get())
        for (const auto& s : career->simulations)
            if (s && s->isRewards) return false;
    return engine::Random::range(0, 3) == 1;
}
