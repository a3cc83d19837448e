#pragma once
// Scaffolding of the traffic tests on the track registry: a small station graph published as the
// route map (stations 1 - 2 - 3 on one line, 1 and 3 termini) and computer-driven trains made of a
// locomotive point with a stop planner, standing on the track or only bound for a station.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/CityClass.h"
#include "game/core/MainController.h"
#include "game/core/Routeinfo.h"
#include "game/track/RouteDescription.h"
#include "game/trains/AITrainAssistant.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/TrainController.h"
#include "tests/game/track/TrackTestSupport.h"

// The station graph 1 - 2 - 3 of route 1, published as MainController::routeInfo while it lives.
struct LineGraph {
    engine::Object* root = nullptr;
    Routeinfo* routes = nullptr;
    std::vector<CityClass*> nodes;

    explicit LineGraph(int stations = 3) {
        root = engine::createObject("Route Info");
        routes = root->addComponent<Routeinfo>();
        for (int id = 1; id <= stations; ++id) {
            engine::Object* o = engine::createObject("City " + std::to_string(id));
            o->setParent(root);
            auto* c = o->addComponent<CityClass>();
            c->stationid = id;
            c->route_id = {1};
            nodes.push_back(c);
            routes->cities.emplace_back(c);
        }
        for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
            CityConnectionData next;
            next.Cities.reset(nodes[k + 1]);
            nodes[k]->next_cities.push_back(next);
            CityConnectionData previous;
            previous.Cities.reset(nodes[k]);
            nodes[k + 1]->previous_cities.push_back(previous);
        }
        MainController::routeInfo.reset(routes);
    }
    ~LineGraph() { MainController::routeInfo.reset(); }
};

// A route whose stations 1, 2 and 3 lie on parallel tracks "T1".. "T<n>": station 1 at 100/300,
// station 2 at 1000/1200 and station 3 at 2600/2800 (stop points backward/forward) on each track,
// so that each station has `platforms` platforms.
inline RouteDescription parallelStations(int platforms) {
    std::string s = R"({"format": 1, "id": 960, "name": "Parallel", "stations": [
        {"id": 1, "name": "A"}, {"id": 2, "name": "B"}, {"id": 3, "name": "C"}], "tracks": [)";
    for (int k = 1; k <= platforms; ++k)
        s += (k > 1 ? ", " : "") + std::string(R"({"name": "T)") + std::to_string(k) + R"(", "points": [[)" +
             std::to_string(10 * k) + R"(, 0, 0], [)" + std::to_string(10 * k) + R"(, 0, 3000]]})";
    s += R"(], "platforms": [)";
    bool first = true;
    for (int k = 1; k <= platforms; ++k)
        for (auto [station, back, fwd] : {std::tuple{1, 100, 300}, {2, 1000, 1200}, {3, 2600, 2800}}) {
            s += (first ? "" : ", ") + std::string(R"({"station": )") + std::to_string(station) +
                 R"(, "platform": )" + std::to_string(k) + R"(, "track": "T)" + std::to_string(k) +
                 R"(", "stops": [{"at": )" + std::to_string(back) + R"(, "direction": "backward"}, {"at": )" +
                 std::to_string(fwd) + R"(, "direction": "forward"}]})";
            first = false;
        }
    s += R"(], "signals": [], "boards": []})";
    return RouteDescription::parse(s);
}

// A locomotive point with a stop planner (a computer-driven train) or without (the player's),
// registered in the registry's train list; with `trackName`, its item stands on that track.
inline TrainController* addTrafficTrain(BuiltNetwork& net, const std::string& name, bool computer,
                                        const std::string& trackName = "", float position = 0.0f) {
    engine::Object* o = engine::createObject(name);
    if (!trackName.empty()) {
        TrackType* t = net.track(trackName);
        auto* item = o->addComponent<TrackItem>();
        item->trackItemType = TrackItemType::Train;
        item->connected_track = t->track;
        item->track_position = position;
        item->isInitialized = true;
        t->AddTrackItem(item);
    }
    auto* train = o->addComponent<TrainController>();
    train->isPlayer = !computer;
    if (!trackName.empty()) {
        train->current_track = net.track(trackName)->track;
        train->current_position = position;
    }
    if (computer) o->addComponent<AITrainAssistant>();
    net.registry->AddTrain(train);
    return train;
}
