/*
 * Enumerates routes by walking the station graph recursively and answers questions about
 * neighbours, directions and line ends. Each walk enters a node, picks the side of travel and lets
 * stepOn continue, splitting at a junction into one walk per branch. Route and passed nodes travel
 * by value, so branches cannot disturb each other, while finished routes gather in the shared
 * Route_List. The enumerations return a reference to that list, so the next enumeration overwrites
 * an earlier result. The direction queries leave the list alone and read the graph directly.
 */
#include "game/core/Routeinfo.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"

namespace {
bool seenBefore(const std::vector<const CityClass*>& seen, const CityClass* node) {
    return std::find(seen.begin(), seen.end(), node) != seen.end();
}

void reportCycle(const CityClass& node) {
    engine::log::error("station graph: a walk came back to \"" + node.cityName() + "\" (station " +
                       std::to_string(node.stationid) + "); the branch ends there");
}

// Puts the node on the branch; false (logged) when the branch has passed it before.
bool enter(CityClass* node, RouteInfoMenu& route, std::vector<const CityClass*>& seen) {
    // The node is dereferenced for the report, so callers must pass a non-null one. On false they
    // return at once, which drops the unfinished route instead of listing it.
    if (seenBefore(seen, node)) {
        reportCycle(*node);
        return false;
    }
    seen.push_back(node);
    route.cities.push_back(node);
    return true;
}

// Goes on from `root` to `n`, its first neighbour on the side of travel: straight on to a station;
// beyond a junction into each of its branches except the one back to `root`.
// `walk(node, forward, route, seen)` follows one way on.
template <class Walk>
void stepOn(CityClass* root, CityClass& n, bool forward, RouteInfoMenu route,
            std::vector<const CityClass*> seen, Walk walk) {
    if (!n.isJunction()) {
        walk(&n, forward, std::move(route), std::move(seen));
        return;
    }
    if (seenBefore(seen, &n)) {
        reportCycle(n);
        return;
    }
    // The junction is marked as passed but not put on the route. A station needs no mark here,
    // because the walk calls enter for it.
    seen.push_back(&n);
    const int back = Routeinfo::backLinkRoute(n, root, forward);
    for (std::size_t k = 0; k < n.next_cities.size(); ++k) {
        CityClass* branch = n.next_cities[k].Cities.get();
        if (!branch || branch == root) continue;
        // Route and seen are copied, not moved as for a station, since the remaining branches
        // still need them as they stood at the junction.
        walk(branch, Routeinfo::branchForward(forward, back, n.routeOfConnection(k)), route, seen);
    }
}
}  // namespace

CityClass* Routeinfo::findCity(int stationId) const {
    for (const auto& ref : cities)
        if (CityClass* c = ref.get(); c && c->stationid == stationId) return c;
    return nullptr;
}

// A branch on the same route as the way back turns the direction round, and one on another route
// keeps it. With a back link on route 1 and a forward arrival, a route 2 branch is walked forward
// and a route 1 branch backward; after a backward arrival it is the other way about.
bool Routeinfo::branchForward(bool arrivedForward, int backLink, int branchRoute) {
    return (arrivedForward && branchRoute != backLink) || (!arrivedForward && branchRoute == backLink);
}

int Routeinfo::backLinkRoute(const CityClass& junction, const CityClass* from, bool arrivedForward) {
    const auto& side = arrivedForward ? junction.next_cities : junction.previous_cities;
    int route = 0;
    // The position k ties a neighbour to its route, so the order of the connections must match
    // what routeOfConnection expects.
    for (std::size_t k = 0; k < side.size(); ++k)
        if (side[k].Cities.get() == from) route = junction.routeOfConnection(k);
    return route;
}

// --- enumerations

void Routeinfo::TraverseTravelCity(CityClass* root, bool forward, RouteInfoMenu route, Seen seen) {
    if (!enter(root, route, seen)) return;
    const auto& side = forward ? root->next_cities : root->previous_cities;
    if (side.empty()) {
        Route_List.push_back(std::move(route));
        return;
    }
    // Only the first connection on the side of travel is followed; a walk splits at junctions
    // alone.
    CityClass* n = side.front().Cities.get();
    if (!n) {
        engine::log::error("station graph: \"" + root->cityName() + "\" has an empty connection");
        return;
    }
    stepOn(root, *n, forward, std::move(route), std::move(seen),
           [this](CityClass* next, bool f, RouteInfoMenu r, Seen s) {
               TraverseTravelCity(next, f, std::move(r), std::move(s));
           });
}

void Routeinfo::TraverseTravelCityDest(CityClass* root, bool forward, CityClass* dest, RouteInfoMenu route,
                                       Seen seen) {
    if (!enter(root, route, seen)) return;
    // Tested before the line-end check, so a destination that is itself a terminus is still found.
    // If the start is the destination, the result is one route holding just that node. A null dest
    // matches no node and gives no routes.
    if (root == dest) {
        Route_List.push_back(std::move(route));
        return;
    }
    const auto& side = forward ? root->next_cities : root->previous_cities;
    if (side.empty()) return;  // a line end without `dest`
    CityClass* n = side.front().Cities.get();
    if (!n) return;
    stepOn(root, *n, forward, std::move(route), std::move(seen),
           [this, dest](CityClass* next, bool f, RouteInfoMenu r, Seen s) {
               TraverseTravelCityDest(next, f, dest, std::move(r), std::move(s));
           });
}

std::vector<RouteInfoMenu>& Routeinfo::getAllPossibleRoutes(CityClass* root, bool forward) {
    // Cleared before the null test, so a null root yields an empty list rather than the previous
    // result.
    Route_List.clear();
    if (root) TraverseTravelCity(root, forward, RouteInfoMenu(), {});
    return Route_List;
}

std::vector<RouteInfoMenu>& Routeinfo::getAllPossibleRoutesTrimmed(CityClass* root, bool forward,
                                                                   int routeId) {
    getAllPossibleRoutes(root, forward);
    std::vector<RouteInfoMenu> kept;
    for (RouteInfoMenu& r : Route_List) {
        if (r.cities.size() <= 1) continue;
        r.cities.erase(r.cities.begin());
        // For stations 1, 2, 3, 4 with 3 off the route, the root 1 is dropped and the cut at 3
        // leaves just 2. If 2 were off the route as well, nothing would remain and the route would
        // be discarded. Two routes that differ only beyond the cut both stay, as equal entries.
        auto off = std::find_if(r.cities.begin(), r.cities.end(),
                                [routeId](const CityClass* c) { return !c->liesOnRoute(routeId); });
        r.cities.erase(off, r.cities.end());
        if (!r.cities.empty()) kept.push_back(std::move(r));
    }
    Route_List = std::move(kept);
    return Route_List;
}

std::vector<RouteInfoMenu>& Routeinfo::getAllPossibleRoutesDest(CityClass* root, bool forward,
                                                                CityClass* dest) {
    Route_List.clear();
    if (root) TraverseTravelCityDest(root, forward, dest, RouteInfoMenu(), {});
    return Route_List;
}

// --- directions

std::vector<Routeinfo::CityAndDirectionStruct> Routeinfo::getAdjacentCities(CityClass* node,
                                                                            Direction direction) const {
    // Beyond a junction, the list an entry lands in follows its branch route, not the side the
    // train leaves by: a route 2 branch past the next junction is left forward yet goes into b.
    std::vector<CityAndDirectionStruct> f;
    std::vector<CityAndDirectionStruct> b;
    if (!node) return f;
    // Branches of route 1 go to the forward list and are reached backward; every other route's
    // branches go to the backward list and are reached forward.
    auto junctionSide = [&](const CityClass& junction, const std::vector<CityConnectionData>& side,
                            Direction leave) {
        for (std::size_t k = 0; k < side.size(); ++k) {
            CityClass* c = side[k].Cities.get();
            if (!c) continue;
            const bool routeOne = junction.routeOfConnection(k) == 1;
            CityAndDirectionStruct entry{
                c, MapDirection{leave, routeOne ? Direction::backward : Direction::forward}};
            (routeOne ? f : b).push_back(entry);
        }
    };
    if (CityClass* n = node->firstNext()) {
        if (!n->isJunction())
            f.push_back({n, MapDirection{Direction::forward, Direction::forward}});
        else
            junctionSide(*n, n->next_cities, Direction::forward);
    }
    if (CityClass* p = node->firstPrevious()) {
        if (!p->isJunction())
            b.push_back({p, MapDirection{Direction::backward, Direction::backward}});
        else
            junctionSide(*p, p->previous_cities, Direction::backward);
    }
    return direction == Direction::forward ? f : b;
}

MapDirection Routeinfo::getMapDirection(int current, int next) const {
    if (CityClass* node = findCity(current)) {
        // Both lists are searched because either may hold a neighbour that is left forward. The
        // forward list comes first and wins if the station is in both.
        for (Direction side : {Direction::forward, Direction::backward})
            for (const auto& entry : getAdjacentCities(node, side))
                if (entry.city->stationid == next) return entry.direction;
    }
    return MapDirection{Direction::backward, Direction::backward};
}

bool Routeinfo::checkIfEndStation(int id) const {
    CityClass* node = findCity(id);
    if (!node) {
        engine::log::error("checkIfEndStation: no station " + std::to_string(id));
        return false;
    }
    // Only the first route id is compared, so a station on routes 1 and 2 differs from one whose
    // list starts with 2. A station without routes counts as 0.
    auto firstRoute = [](const CityClass& c) { return c.route_id.empty() ? 0 : c.route_id.front(); };
    CityClass* n = node->firstNext();
    if (!n) return true;
    if (!n->isJunction() && firstRoute(*n) != firstRoute(*node)) return true;
    CityClass* p = node->firstPrevious();
    if (!p) return true;
    // A junction behind the station means the line goes on, whatever the routes are. A junction
    // ahead does not settle the matter, so the previous side is still checked.
    if (p->isJunction()) return false;
    return firstRoute(*p) != firstRoute(*node);
}

// --- developer keys

namespace {
std::string describe(const MapDirection& d) {
    return std::string(engine::enumName(d.leave_Direction)) + "," +
           std::string(engine::enumName(d.reach_Direction));
}
}  // namespace

void Routeinfo::update() {
    if (world().developer()) developerKeys();
}

void Routeinfo::developerKeys() {
    using engine::Key;
    const engine::Input& input = engine::Input::of(world());
    if (input.getKeyDown(Key::D)) {
        engine::log::debug("7,13\t" + describe(getMapDirection(7, 13)));
        engine::log::debug("13,14\t" + describe(getMapDirection(13, 14)));
    }
    for (bool forward : {true, false}) {
        if (!input.getKeyDown(forward ? Key::Up : Key::Down)) continue;
        // The key press also changes the running scenario's route, which the two-argument trimmed
        // overload reads afterwards.
        if (GameData* scenario = Game::gameData.get()) scenario->route_id = routeID;
        // Refers to Route_List itself, so it must be used up before the next pass enumerates
        // again. An unknown cityID gives a null root and therefore no routes.
        const auto& routes = getAllPossibleRoutesTrimmed(findCity(cityID), forward, routeID);
        for (std::size_t i = 0; i < routes.size(); ++i) {
            engine::log::debug("routeinfoMenu [" + std::to_string(i) + "]");
            for (const CityClass* c : routes[i].cities)
                engine::log::debug("routeinfoMenu [" + std::to_string(i) + "].cities\t" + c->cityName());
        }
    }
    if (input.getKeyDown(Key::G)) logRoutes(1, true);
    if (input.getKeyDown(Key::H)) logRoutes(1, false);
    if (input.getKeyDown(Key::Q)) engine::log::debug("map direction: " + describe(getMapDirection(7, 15)));
}

void Routeinfo::logRoutes(int fromStation, bool forward) {
    const auto& routes = getAllPossibleRoutes(findCity(fromStation), forward);
    engine::log::debug("routeInfoMenu.Count\t" + std::to_string(routes.size()));
    for (std::size_t i = 0; i < routes.size(); ++i)
        for (const CityClass* c : routes[i].cities)
            engine::log::debug("routeInfoMenu\t" + std::to_string(i) + "\t" + c->cityName());
}

std::vector<RouteInfoMenu>& Routeinfo::getAllPossibleRoutesTrimmed(CityClass* root, bool forward) {
    GameData* scenario = Game::gameData.get();
    // The route is read at the time of the call; without scenario data, 0 is used as the route id.
    return getAllPossibleRoutesTrimmed(root, forward, scenario ? scenario->route_id : 0);
}
