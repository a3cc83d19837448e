#pragma once
// A node of a route's station graph: a station, or a junction (station id -1) joining routes.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"

// What happens at a stop: `rotate` the train reverses there, `change` it changes route there.
ENGINE_ENUM(StopState, none = 0, skip = 1, rotate = 2, change = 3);
ENGINE_ENUM(Countries, AllCountries = 0, Germany = 1, France = 2, Belgium = 3);

class CityClass;

// One edge of the station graph: the neighbouring node, the running time in minutes and the length.
struct CityConnectionData {
    engine::Ref<CityClass> Cities;
    float timer = 0.0f;
    float distance = 0.0f;

    template <class V>
    void fields(V& v) {
        v("Cities", Cities);
        v("timer", timer);
        v("distance", distance);
    }
};

// A record type with no fields.
struct CitiesClass {
    template <class V>
    void fields(V&) {}
};

class CityClass : public engine::Component {
    ENGINE_COMPONENT(CityClass)

    static constexpr int kJunctionId = -1;

    int direction = 0;
    int stationid = 0;
    int permitId = 0;  // the location permit that unlocks the station
    // A station: the routes it lies on. A junction: entry k is the route of connection k.
    std::vector<int> route_id;
    std::vector<CityConnectionData> previous_cities;  // the backward side
    std::vector<CityConnectionData> next_cities;      // the forward side
    bool isAvailable = false;
    bool isAISpawn = true;
    bool isPermit = false;
    bool isUsedInCareer = false;
    StopState _stopState = StopState::none;
    bool isNovalty = false;
    Countries countries = Countries::AllCountries;
    std::string cityThumbImage;  // picture: a resource path
    std::vector<int> previousStationDuration;
    std::vector<int> nextStationDuration;

    template <class V>
    void fields(V& v) {
        v("direction", direction);
        v("stationid", stationid);
        v("permitId", permitId);
        v("route_id", route_id);
        v("previous_cities", previous_cities);
        v("next_cities", next_cities);
        v("isAvailable", isAvailable);
        v("isAISpawn", isAISpawn);
        v("isPermit", isPermit);
        v("isUsedInCareer", isUsedInCareer);
        v("_stopState", _stopState);
        v("isNovalty", isNovalty);
        v("countries", countries);
        v("cityThumbImage", cityThumbImage);
        v("previousStationDuration", previousStationDuration);
        v("nextStationDuration", nextStationDuration);
    }

    bool isJunction() const { return stationid == kJunctionId; }
    bool liesOnRoute(int route) const {
        return std::find(route_id.begin(), route_id.end(), route) != route_id.end();
    }
    // The route of connection k of a junction; 0 when the list has no entry k.
    int routeOfConnection(std::size_t k) const { return k < route_id.size() ? route_id[k] : 0; }
    // The node of the first connection on one side; null when the side has none.
    CityClass* firstNext() const { return next_cities.empty() ? nullptr : next_cities.front().Cities.get(); }
    CityClass* firstPrevious() const {
        return previous_cities.empty() ? nullptr : previous_cities.front().Cities.get();
    }
    // The station's name: the name of its object.
    std::string cityName() const { return hasObject() ? object().name : std::string(); }
};

// One enumerated route: its station nodes in order.
struct RouteInfoMenu {
    std::vector<CityClass*> cities;

    RouteInfoMenu() = default;
    explicit RouteInfoMenu(std::vector<CityClass*> nodes) : cities(std::move(nodes)) {}
    bool contains(const CityClass* node) const {
        return std::find(cities.begin(), cities.end(), node) != cities.end();
    }
};
