#pragma once
// A small station graph for the route query tests, shaped like the built-in world:
//
//   A(1) ── K(2) ── H(3) ── Jn(-1) ── M(4) ── B(5)        route 1, forward from A to B
//                             └────── V(6) ── O(7)        route 2, forward from H to O
//
// The junction lists its connections H, M, V in that order on both sides, with the routes 1, 2, 2
// (the route of the junction's link back to H differs from both branches, so both are entered
// forward from H).
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/CityClass.h"
#include "game/core/Routeinfo.h"

struct StationGraph {
    engine::World& world;
    engine::Object* root = nullptr;
    Routeinfo* info = nullptr;
    std::map<int, CityClass*> byId;
    CityClass* junction = nullptr;

    explicit StationGraph(engine::World& w) : world(w) {
        root = world.createObject("routeinfo");
        info = root->addComponent<Routeinfo>();
        world.createObject("cities", root);
    }

    CityClass* station(int id, std::string name, std::vector<int> routes) {
        auto* c = world.createObject(std::move(name), root->child("cities"))->addComponent<CityClass>();
        c->stationid = id;
        c->route_id = std::move(routes);
        c->isAvailable = true;
        info->cities.emplace_back(c);
        if (id == CityClass::kJunctionId)
            junction = c;
        else
            byId[id] = c;
        return c;
    }
    CityClass* operator[](int id) const { return id == -1 ? junction : byId.at(id); }

    static void link(CityClass* from, CityClass* to, float minutes, float distance) {
        from->next_cities.push_back({engine::Ref<CityClass>(to), minutes, distance});
        to->previous_cities.push_back({engine::Ref<CityClass>(from), minutes, distance});
    }
    // A junction's connection list, the same on both sides.
    static void junctionLinks(CityClass* j, const std::vector<std::pair<CityClass*, float>>& nodes) {
        for (auto& [node, minutes] : nodes) {
            j->next_cities.push_back({engine::Ref<CityClass>(node), minutes, 0.0f});
            j->previous_cities.push_back({engine::Ref<CityClass>(node), minutes, 0.0f});
        }
    }

    // The world of the built-in route content.
    static StationGraph valley(engine::World& w) {
        StationGraph g(w);
        CityClass* a = g.station(1, "A", {1});
        CityClass* k = g.station(2, "K", {1});
        CityClass* h = g.station(3, "H", {1, 2});
        CityClass* j = g.station(-1, "Jn", {1, 2, 2});
        CityClass* m = g.station(4, "M", {1});
        CityClass* b = g.station(5, "B", {1});
        CityClass* v = g.station(6, "V", {2});
        CityClass* o = g.station(7, "O", {2});
        link(a, k, 3.0f, 3600.0f);
        link(k, h, 4.0f, 4800.0f);
        h->next_cities.push_back({engine::Ref<CityClass>(j), 5.0f, 6000.0f});
        m->previous_cities.push_back({engine::Ref<CityClass>(j), 5.0f, 6000.0f});
        v->previous_cities.push_back({engine::Ref<CityClass>(j), 4.5f, 5400.0f});
        junctionLinks(j, {{h, 1.0f}, {m, 1.0f}, {v, 1.0f}});
        link(m, b, 2.5f, 3000.0f);
        link(v, o, 3.5f, 4200.0f);
        return g;
    }

    // Station ids of a list of nodes.
    static std::vector<int> ids(const std::vector<CityClass*>& nodes) {
        std::vector<int> out;
        for (const CityClass* c : nodes) out.push_back(c->stationid);
        return out;
    }
    template <class RouteList>
    static std::vector<std::vector<int>> idLists(const RouteList& routes) {
        std::vector<std::vector<int>> out;
        for (const auto& r : routes) out.push_back(ids(r.cities));
        return out;
    }
};
