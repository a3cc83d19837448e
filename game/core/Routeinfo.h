#pragma once
// The route info component: every node of the station graph, the route descriptors, and the route
// enumerations over the graph.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/CityClass.h"
#include "game/core/Direction.h"
#include "game/core/RouteClass.h"

class Routeinfo : public engine::Component {
    ENGINE_COMPONENT(Routeinfo)

    // A neighbour of a node with the directions in which a train leaves the node and reaches it.
    struct CityAndDirectionStruct {
        CityClass* city = nullptr;
        MapDirection direction;
    };

    std::vector<engine::Ref<CityClass>> cities;       // every node, stations and junctions
    std::vector<engine::Ref<RouteClass>> routeClass;  // indexed by route id
    std::vector<RouteInfoMenu> Route_List;            // result of the last enumeration
    int cityID = 1;                                   // station and route of the developer keys
    int routeID = 1;

    template <class V>
    void fields(V& v) {
        v("cities", cities);
        v("routeClass", routeClass);
        v("cityID", cityID);
        v("routeID", routeID);
    }

    // Every route from `root` to a line end, `root` first; the junctions are passed, never listed.
    std::vector<RouteInfoMenu>& getAllPossibleRoutes(CityClass* root, bool forward);
    // As above, trimmed to the scenario's route: `root` dropped, each route cut before its first
    // station off the route, routes left with nothing removed.
    std::vector<RouteInfoMenu>& getAllPossibleRoutesTrimmed(CityClass* root, bool forward);
    std::vector<RouteInfoMenu>& getAllPossibleRoutesTrimmed(CityClass* root, bool forward, int routeId);
    // The routes from `root` that reach `dest`, `dest` last.
    std::vector<RouteInfoMenu>& getAllPossibleRoutesDest(CityClass* root, bool forward, CityClass* dest);

    // The directions of the move between two neighbouring stations; backward and backward when the
    // station is unknown or the two are not neighbours.
    MapDirection getMapDirection(int current, int next) const;
    // Whether the station is a terminus; false for an unknown station.
    bool checkIfEndStation(int id) const;
    // The neighbours of a node with their directions: the forward list or the backward list.
    std::vector<CityAndDirectionStruct> getAdjacentCities(CityClass* node, Direction direction) const;

    // The first node with this station id (-1: the first junction), or null.
    CityClass* findCity(int stationId) const;

    void update() override;  // developer keys

    // The direction of a branch beyond a junction: `arrivedForward` is the direction in which the
    // junction was reached, `backLinkRoute` the route of its connection to the node it was reached
    // from, `branchRoute` the route of the branch.
    static bool branchForward(bool arrivedForward, int backLinkRoute, int branchRoute);
    // The route of the junction's connection back to `from`, looked for on the side it was reached
    // on; the last match counts, 0 when none matches.
    static int backLinkRoute(const CityClass& junction, const CityClass* from, bool arrivedForward);

  private:
    // The nodes a branch has passed (stations and junctions), so that a cycle in the graph ends
    // the branch instead of looping.
    using Seen = std::vector<const CityClass*>;
    void TraverseTravelCity(CityClass* root, bool forward, RouteInfoMenu route, Seen seen);
    void TraverseTravelCityDest(CityClass* root, bool forward, CityClass* dest, RouteInfoMenu route,
                                Seen seen);
    void developerKeys();
    void logRoutes(int fromStation, bool forward);
};
