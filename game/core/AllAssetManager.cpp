/*
 * Manages the catalogue of packages and answers questions about the railway it describes. Package
 * entries are found by walking the objects in Infos, and their stored files are deleted through
 * PackageLocation. The station searches run on a graph whose junctions are stepped over to reach
 * the stations behind them; ToandFrom leaves its routes in the shared CityList_Route, which the
 * in-between lookups read straight afterwards. Stop lists are marked in place, route changes first
 * and reversals second, and getLastStationIDinRouteNew reads those marks. The timetable and
 * distance sums follow the links between consecutive stops.
 */
#include "game/core/AllAssetManager.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Http.h"
#include "game/core/CoachInfo.h"
#include "game/core/ConditionInfo.h"
#include "game/core/EngineInfo.h"
#include "game/core/ExpressInfo.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/PackageLocation.h"
#include "game/core/PayLoadData.h"
#include "game/core/PayLoadInfo.h"
#include "game/core/RouteAssetType.h"
#include "game/core/Routeinfo.h"
#include "game/core/WebServices.h"

namespace {
template <class T>
bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The node of a stop, whatever handle the stop keeps.
template <class S>
CityClass* nodeOf(const S& stop) {
    // Decided at compile time: a stop whose city has get() is read through it, and one holding a
    // plain pointer returns it as it is. The branch that does not fit is not compiled for that
    // stop type.
    if constexpr (requires { stop.city.get(); })
        return stop.city.get();
    else
        return stop.city;
}
}  // namespace

void AllAssetManager::registerTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::registerComponent<AllAssetManager>("AllAssetManager");
    ComponentRegistry::registerComponent<AssetBundleClass>("AssetBundleClass");
    ComponentRegistry::registerComponent<EngineClass>("EngineClass");
    ComponentRegistry::registerComponent<CoachClass>("CoachClass");
    ComponentRegistry::registerComponent<ConditionClass>("ConditionClass");
    ComponentRegistry::registerComponent<PayLoadClass>("PayLoadClass");
    ComponentRegistry::registerComponent<PayLoadData>("PayLoadData");
    ComponentRegistry::registerComponent<RouteClass>("RouteClass");
    ComponentRegistry::registerComponent<RouteAssetType>("RouteAssetType");
    ComponentRegistry::registerComponent<ExpressClass>("ExpressClass");
    ComponentRegistry::registerComponent<EngineInfo>("EngineInfo");
    ComponentRegistry::registerComponent<ConditionInfo>("ConditionInfo");
    ComponentRegistry::registerComponent<Routeinfo>("Routeinfo");
    ComponentRegistry::registerComponent<PayLoadInfo>("PayLoadInfo");
    ComponentRegistry::registerComponent<CoachInfo>("CoachInfo");
    ComponentRegistry::registerComponent<ExpressInfo>("ExpressInfo");
    ComponentRegistry::registerComponent<CityClass>("CityClass");
}

namespace {
// Calls registerTypes while static objects are initialized; the comma expression merely gives the
// constant a value to hold.
[[maybe_unused]] const bool catalogueTypesRegistered = (AllAssetManager::registerTypes(), true);
}

// --- stored packages

namespace {
// Deletes the stored file of every entry in an object's hierarchy (the object and its active
// descendants), in hierarchy order.
void deleteStoredIn(const engine::Object* root) {
    if (!root) return;
    for (AssetBundleClass* entry : root->getComponentsInChildren<AssetBundleClass>())
        if (PackageLocation::isStored(*entry)) PackageLocation::deleteStored(*entry);
}
void deleteGameInfoPackage() {
    if (AssetBundleClass* entry = MainController::GameInfoAssetBundle.get())
        if (PackageLocation::isStored(*entry)) PackageLocation::deleteStored(*entry);
}
}  // namespace

void AllAssetManager::deleteIndividualAssets(const AssetBundleClass& entry) const {
    PackageLocation::deleteStored(entry);
}

void AllAssetManager::deleteAllInfos() const {
    deleteStoredIn(gameInfo.get());
    deleteGameInfoPackage();
}

void AllAssetManager::deleteAllAssets() const {
    for (const auto& info : Infos) deleteStoredIn(info.get());
    deleteStoredIn(gameInfo.get());
    deleteGameInfoPackage();
}

// --- catalogue

std::vector<AssetBundleClass*> AllAssetManager::entries() const {
    // Only direct children of an Infos object count, each giving at most one entry, and empty
    // handles are skipped. The order, by Infos and then by child, decides which entry
    // GetAssetFromID finds if two share an id.
    std::vector<AssetBundleClass*> out;
    for (const auto& info : Infos) {
        engine::Object* o = info.get();
        if (!o) continue;
        for (int i = 0; i < o->childCount(); ++i)
            if (AssetBundleClass* entry = o->childAt(i)->getComponent<AssetBundleClass>())
                out.push_back(entry);
    }
    return out;
}

AssetBundleClass* AllAssetManager::GetAssetFromID(int id) const {
    for (AssetBundleClass* entry : entries())
        if (entry->id == id) return entry;
    return nullptr;
}

// Posts a count of 1 for the package and waits frame by frame until the request is done. The
// answer is not read, so the caller learns nothing of its outcome.
engine::Routine AllAssetManager::SetDownloads(int id) {
    count = 1;
    auto request = engine::Http::post(WebServices::url(WebServices::counterPath),
                                      {{"id", std::to_string(id)}, {"Count", std::to_string(count)}});
    while (!request->isDone()) co_await engine::nextFrame();
}

Routeinfo* AllAssetManager::routeInfo() const {
    return info<Routeinfo>(AssetBundleType::route);
}

// --- station graph

CityClass* AllAssetManager::GetCityClassFromID(int id) const {
    Routeinfo* r = routeInfo();
    return r ? r->findCity(id) : nullptr;
}

namespace {
// Finds the stations next to a node on one side. A plain neighbour is returned alone; a junction
// is replaced by what it links to on the same side, less the node itself. With a junction linking
// to A, B and C, a query from A gives B and C.
std::vector<CityClass*> neighbours(const CityClass* node, bool next) {
    std::vector<CityClass*> out;
    if (!node) return out;
    CityClass* n = next ? node->firstNext() : node->firstPrevious();
    if (!n) return out;
    if (!n->isJunction()) {
        out.push_back(n);
        return out;
    }
    for (const auto& c : next ? n->next_cities : n->previous_cities)
        if (CityClass* other = c.Cities.get(); other && other != node) out.push_back(other);
    return out;
}
}  // namespace

std::vector<CityClass*> AllAssetManager::GetNextCities(const CityClass* node) const {
    return neighbours(node, true);
}
std::vector<CityClass*> AllAssetManager::GetPreviousCities(const CityClass* node) const {
    return neighbours(node, false);
}

void AllAssetManager::TraverseTravelCity(CityClass* root, CityClass* dest, bool forward,
                                         RouteInfoMenu route) {
    if (root) TraverseTravelCity(root, dest, forward, std::move(route), Seen{});
}

// Depth-first walk in which route and seen are passed by value, so each branch extends its own
// copies and a dead end needs no undoing. Reaching dest adds a route to CityList_Route; a path
// that ends elsewhere adds nothing.
void AllAssetManager::TraverseTravelCity(CityClass* root, CityClass* dest, bool forward, RouteInfoMenu route,
                                         Seen seen) {
    if (std::find(seen.begin(), seen.end(), root) != seen.end()) {
        engine::log::error("station graph: the route search came back to \"" + root->cityName() + "\"");
        return;
    }
    seen.push_back(root);
    // The search also changes the graph: the stop state of the nodes it enters is reset.
    root->_stopState = StopState::none;
    route.cities.push_back(root);
    // The walk goes on beyond the destination, but seen keeps one path from recording it twice, so
    // a path adds one route at most.
    if (root == dest) CityList_Route.push_back(route);
    const auto& side = forward ? root->next_cities : root->previous_cities;
    if (side.empty()) return;
    CityClass* n = side.front().Cities.get();
    if (!n) return;
    if (!n->isJunction()) {
        TraverseTravelCity(n, dest, forward, std::move(route), std::move(seen));
        return;
    }
    if (std::find(seen.begin(), seen.end(), n) != seen.end()) return;
    // The junction joins seen but not route.cities, so the route steps straight from the station
    // before it to the one after.
    seen.push_back(n);
    // Beyond a junction the travel may run against the links, so the direction is worked out anew
    // for each branch from the route leading back and the branch's own route.
    const int back = Routeinfo::backLinkRoute(*n, root, forward);
    for (std::size_t k = 0; k < n->next_cities.size(); ++k) {
        CityClass* branch = n->next_cities[k].Cities.get();
        if (!branch || branch == root) continue;
        TraverseTravelCity(branch, dest, Routeinfo::branchForward(forward, back, n->routeOfConnection(k)),
                           route, seen);
    }
}

void AllAssetManager::ToandFrom(int fromId, int toId) {
    CityClass* from = GetCityClassFromID(fromId);
    CityClass* to = GetCityClassFromID(toId);
    // Cleared before the check, so a missing station does not leave the routes of an earlier
    // search behind.
    CityList_Route.clear();
    if (!from || !to) {
        engine::log::error("ToandFrom: no station " + std::to_string(from ? toId : fromId));
        return;
    }
    TraverseTravelCity(from, to, true, RouteInfoMenu());
    if (CityList_Route.empty()) TraverseTravelCity(from, to, false, RouteInfoMenu());
}

std::vector<CityClass*> AllAssetManager::GetInBetweenCityClass(int from, int to) {
    ToandFrom(from, to);
    if (CityList_Route.empty()) return {};
    // The first route found is taken, without comparing lengths. Asking for a station and itself
    // gives just that station, since the search records it at once.
    return CityList_Route.front().cities;
}

std::vector<int> AllAssetManager::GetInBetweenCityClassId(int from, int to) {
    std::vector<int> ids;
    for (const CityClass* c : GetInBetweenCityClass(from, to)) ids.push_back(c->stationid);
    return ids;
}

void AllAssetManager::Traverse(CityClass* root, std::vector<CityClass*>& list) const {
    Seen passed;
    if (root) Traverse(root, list, passed);
}

// Collects what can be reached from root, following links both ways. root is not listed up front
// but joins the list when a neighbour links back to it; passed keeps it from being walked again.
void AllAssetManager::Traverse(CityClass* root, std::vector<CityClass*>& list, Seen& passed) const {
    // A junction is never listed, so `passed` keeps the walk from entering one a second time.
    passed.push_back(root);
    auto visit = [&](const std::vector<CityConnectionData>& side) {
        for (const auto& c : side) {
            CityClass* n = c.Cities.get();
            if (!n || contains(list, n)) continue;
            if (!n->isJunction()) list.push_back(n);
            // A station that is not available is still listed, but the walk does not go beyond it.
            if (n->isAvailable && std::find(passed.begin(), passed.end(), n) == passed.end())
                Traverse(n, list, passed);
        }
    };
    visit(root->next_cities);
    visit(root->previous_cities);
}

// --- stop lists

std::vector<StationListClass>& AllAssetManager::UpdateCityStateRouteChange(
    std::vector<StationListClass>& stops) const {
    // Fewer than two stops, a missing node among the first two, or no route common to them leaves
    // the list untouched. Otherwise the state of each stop but the last is overwritten, a skip
    // included.
    if (stops.size() < 2) return stops;
    CityClass* first = nodeOf(stops[0]);
    CityClass* second = nodeOf(stops[1]);
    if (!first || !second) return stops;
    int current = 0;
    bool found = false;
    for (int r : first->route_id) {
        if (second->liesOnRoute(r)) {
            // There is no break, so with several common routes the last in the first stop's order
            // wins: sharing 2 and then 5 gives 5.
            current = r;
            found = true;
        }
    }
    if (!found) return stops;
    int remembered = -1;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        CityClass* next = nodeOf(stops[i + 1]);
        bool onCurrent = false;
        if (next) {
            for (int r : next->route_id) {
                if (r == current) {
                    onCurrent = true;
                    break;
                }
                remembered = r;
            }
        }
        if (onCurrent) {
            stops[i].stopState = StopState::none;
        } else {
            // The mark goes on the stop before the new route, and the last route listed for the
            // next stop becomes the current one: on route 2 with a next stop on 4 and 7, current
            // becomes 7.
            stops[i].stopState = StopState::change;
            current = remembered;
        }
    }
    return stops;
}

std::vector<StationListClass>& AllAssetManager::UpdateCityStateRotate(
    std::vector<StationListClass>& stops) const {
    // Has to run first, because it rewrites the states and would wipe the rotate marks set below.
    UpdateCityStateRouteChange(stops);
    if (stops.size() < 2) return stops;
    bool forward = contains(GetNextCities(nodeOf(stops[0])), nodeOf(stops[1]));
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        if (stops[i].stopState == StopState::change) continue;
        CityClass* here = nodeOf(stops[i]);
        auto ahead = forward ? GetNextCities(here) : GetPreviousCities(here);
        // For A, B, A with B ahead of A, the first leg fits and the second does not: B is marked
        // rotate, and the direction flips for the stops after it.
        if (!contains(ahead, nodeOf(stops[i + 1]))) {
            stops[i].stopState = StopState::rotate;
            forward = !forward;
        }
    }
    return stops;
}

int AllAssetManager::getLastStationIDinRoute(const std::vector<int>& stationIds, int route) const {
    int last = -1;
    for (int id : stationIds) {
        CityClass* c = GetCityClassFromID(id);
        // Only the unbroken run from the start counts: if the third of four stations is off the
        // route, the second is the answer even when the fourth is on it again. A first station off
        // the route gives -1.
        if (!c || !c->liesOnRoute(route)) break;
        last = id;
    }
    return last;
}

int AllAssetManager::getLastStationIDinRoute(const std::vector<CityClass*>& nodes, int route) const {
    std::vector<CityClass*> lead;
    for (CityClass* c : nodes) {
        if (!c || !c->liesOnRoute(route)) break;
        lead.push_back(c);
    }
    if (lead.empty()) return -1;
    if (lead.size() < 2) return lead.front()->stationid;
    // The first pair sets the direction of travel. The run ends at the station whose successor is
    // no longer ahead, even if that successor lies on the same route.
    const bool forward = contains(GetNextCities(lead[0]), lead[1]);
    int last = lead.front()->stationid;
    for (std::size_t i = 0; i + 1 < lead.size(); ++i) {
        auto ahead = forward ? GetNextCities(lead[i]) : GetPreviousCities(lead[i]);
        if (!contains(ahead, lead[i + 1])) return lead[i]->stationid;
        last = lead[i + 1]->stationid;
    }
    return last;
}

int AllAssetManager::getLastStationIDinRouteNew(const std::vector<StationListClass>& stops, int route) const {
    int last = -1;
    for (const StationListClass& stop : stops) {
        CityClass* c = nodeOf(stop);
        if (!c || !c->liesOnRoute(route)) break;
        // Reads the marks instead of the graph, so it relies on the stop list having been through
        // UpdateCityStateRotate. A marked stop ends the run and is itself the answer.
        if (stop.stopState == StopState::rotate || stop.stopState == StopState::change) return c->stationid;
        last = c->stationid;
    }
    return last;
}

// --- stations of a route

std::vector<CityClass*> AllAssetManager::GetCityClassesFromRouteId(int routeId, bool spawnOnly) const {
    std::vector<CityClass*> out;
    Routeinfo* r = routeInfo();
    if (!r) return out;
    for (const auto& ref : r->cities) {
        CityClass* c = ref.get();
        if (!c || c->isJunction() || !c->liesOnRoute(routeId)) continue;
        if (spawnOnly && !c->isAISpawn) continue;
        if (!contains(out, c)) out.push_back(c);
    }
    return out;
}

std::vector<engine::Object*> AllAssetManager::GetCityClassesFromAssetId(int id) const {
    std::vector<engine::Object*> out;
    Routeinfo* r = routeInfo();
    engine::Object* holder = r ? r->object().child("cities") : nullptr;
    if (!holder) return out;
    // A route id serves as the index into routeClass, so an id outside the list matches nothing.
    // The package id is read from the entry on the same object as the RouteClass.
    auto routeHasEntry = [&](int route) {
        if (route < 0 || static_cast<std::size_t>(route) >= r->routeClass.size()) return false;
        RouteClass* rc = r->routeClass[static_cast<std::size_t>(route)].get();
        AssetBundleClass* entry = rc ? rc->getComponent<AssetBundleClass>() : nullptr;
        return entry && entry->id == id;
    };
    for (int i = 0; i < holder->childCount(); ++i) {
        engine::Object* o = holder->childAt(i);
        CityClass* c = o->getComponent<CityClass>();
        if (!c || c->isJunction()) continue;
        if (std::any_of(c->route_id.begin(), c->route_id.end(), routeHasEntry) && !contains(out, o))
            out.push_back(o);
    }
    return out;
}

// --- timetable and distance

void AllAssetManager::TraverseTimeTravelCity(GameData& scenario) const {
    auto& stops = scenario.StationList;
    auto& table = scenario.timerData;
    table.clear();
    if (stops.empty()) return;
    auto entry = [](float minutes) {
        TimerData t;
        t.timerData = minutes;
        return t;
    };
    table.push_back(entry(0.0f));
    // Time of legs that end at skipped stops, handed on to the next stop that is kept: legs of 4
    // and 6 with the middle stop skipped give the entries 0, 0 and 10.
    float carried = 0.0f;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        CityClass* here = nodeOf(stops[i]);
        CityClass* next = nodeOf(stops[i + 1]);
        const bool skipped = stops[i + 1].stopState == StopState::skip;
        int matches = 0;
        auto search = [&](bool forward) {
            if (!here) return;
            for (const auto& c : forward ? here->next_cities : here->previous_cities) {
                CityClass* n = c.Cities.get();
                if (!n) continue;
                bool match = n == next;
                if (n->isJunction()) {
                    // A junction matches when the next stop lies beyond it on the same side; the
                    // time used is that of the link from here to the junction.
                    const auto& beyond = forward ? n->next_cities : n->previous_cities;
                    match = std::any_of(beyond.begin(), beyond.end(),
                                        [&](const CityConnectionData& b) { return b.Cities.get() == next; });
                }
                if (!match) continue;
                ++matches;
                if (skipped) {
                    carried += c.timer;
                    table.push_back(entry(0.0f));
                } else {
                    table.push_back(entry(carried + c.timer));
                    carried = 0.0f;
                }
            }
        };
        search(true);
        if (matches == 0) search(false);
        if (matches == 0) {
            // Keeps one entry per stop, so the timetable still lines up with the stop list.
            engine::log::error("timetable: no leg from station " +
                               std::to_string(here ? here->stationid : 0) + " to station " +
                               std::to_string(next ? next->stationid : 0));
            table.push_back(entry(0.0f));
        }
    }
}

float AllAssetManager::TraverseTimeTravelCity(const std::vector<CityClass*>& stations) const {
    float sum = 0.0f;
    bool foundForward = false;
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const CityClass* here = stations[i];
        const CityClass* next = stations[i + 1];
        if (!here || !next) continue;
        // Compares station ids on direct links and adds up distances, not times; nothing is looked
        // up behind a junction.
        auto add = [&](const std::vector<CityConnectionData>& side) {
            bool any = false;
            for (const auto& c : side) {
                if (const CityClass* n = c.Cities.get(); n && n->stationid == next->stationid) {
                    sum += c.distance;
                    any = true;
                }
            }
            return any;
        };
        if (add(here->next_cities)) foundForward = true;
        if (!foundForward) add(here->previous_cities);
    }
    // With no distance to add up, as for a list of one station, a random figure is returned, so
    // repeated calls can differ.
    if (sum == 0.0f) return static_cast<float>(engine::Random::range(970, 1500));
    return sum;
}

void AllAssetManager::TraverseTimeTravelCity() const {
    if (GameData* scenario = Game::gameData.get())
        TraverseTimeTravelCity(*scenario);
    else
        engine::log::error("timetable: there is no scenario record");
}
