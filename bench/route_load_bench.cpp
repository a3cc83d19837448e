// A drive's load behind the loading screen, headless: from DynamicLoad::OpenScene(2) until the route
// loader closes the screen, for both sample routes and a generated network of 200 stations (eight
// lines of 25) with a station scenery entry at every station. Counters: the frames from the call to the
// close, the CPU of the first pass's working frames (its roots and station scenery, without the fixed 8 s
// wait that follows) and the costliest single frame of that pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/DrivingSceneBench.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "game/content/DynamicLoad.h"
#include "game/core/Routeinfo.h"
#include "game/track/RouteLayout.h"

namespace {

constexpr int kGeneratedStations = 200;
constexpr int kGeneratedLines = 8;  // of 25 stations: a longer line does not pass the route checks

// The generated line with every station's scenery in the four layers, as the samples have it.
std::string generatedRoute() {
    RouteDescription route =
        RouteGenerator::parallelLines(kGeneratedLines, kGeneratedStations / kGeneratedLines);
    const RouteDescription sample =
        RouteDescription::load(std::string(VELMORA_SOURCE_ASSETS) + "/packages/routes/valley_line.json");
    for (const RoutePlatform& p : route.platforms) {
        if (std::any_of(route.scenery.begin(), route.scenery.end(),
                        [&](const RouteScenery& g) { return g.station == p.station; }))
            continue;
        RouteScenery g = sample.scenery.front();
        g.station = p.station;
        g.name = "Station " + std::to_string(p.station);
        g.track = p.track;
        g.at = p.stops.front().at;
        route.scenery.push_back(g);
    }
    const auto file = std::filesystem::temp_directory_path() / "velmora-route-load-bench" / "generated.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << route.toJson();
    return file.string();
}

// The generated line's station graph in place of the catalogue's: a chain of stations 1 to 200.
void useGeneratedGraph(engine::World& world, Routeinfo& graph) {
    graph.cities.clear();
    engine::Object* holder = world.createObject("generated cities", &graph.object());
    CityClass* previous = nullptr;
    for (int id = 1; id <= kGeneratedStations; ++id) {
        auto* city = world.createObject("Station " + std::to_string(id), holder)->addComponent<CityClass>();
        city->stationid = id;
        city->route_id = {1};
        if (previous) {
            previous->next_cities.push_back({engine::Ref<CityClass>(city), 3.0f, 4000.0f});
            city->previous_cities.push_back({engine::Ref<CityClass>(previous), 3.0f, 4000.0f});
        }
        graph.cities.emplace_back(city);
        previous = city;
    }
}

void BM_RouteLoad(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string routes = std::string(VELMORA_SOURCE_ASSETS) + "/packages/routes/";
    const std::string file = which == 0   ? routes + "valley_line.json"
                             : which == 1 ? routes + "ostermeer_branch.json"
                                          : generatedRoute();
    double frames = 0, passMs = 0, worstMs = 0, worstLoadMs = 0;
    for (auto _ : state) {
        // The scene set up as the benches' driving scene has it, without loading it yet.
        benchsupport::DrivingScene::Setup setup{"velmora-route-load-bench", file, nullptr, nullptr};
        if (which == 2)
            setup.prepareCatalogue = [](engine::World& w, AllAssetManager& c) {
                useGeneratedGraph(w, *c.routeInfo());
            };
        benchsupport::DrivingScene scene(setup, false);
        GameData& data = *Game::gameData;
        data.stationid = which == 1 ? std::vector<int>{3, 6} : std::vector<int>{1, 2};
        DynamicLoad::registerTemplate();
        engine::Object* canvas = scene.world.createObject("mainCanvas");
        canvas->dontDestroyOnLoad();
        engine::Object* screen =
            engine::instantiate(*engine::Resources::load(scene.world, DynamicLoad::templatePath), canvas);
        MainController::dynamicLoad = screen->getComponent<DynamicLoad>();

        MainController::dynamicLoad->OpenScene(2);
        int n = 0;
        double pass = 0, worst = 0, worstLoad = 0;
        bool passRunning = false;
        LoadRouteAssets* loader = nullptr;
        while (MainController::dynamicLoad->isShowing() && n < 60 * 60) {
            const auto t0 = std::chrono::steady_clock::now();
            scene.world.runFrame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++n;
            worstLoad = std::max(worstLoad, ms);
            if (!loader)
                if (engine::Object* o = scene.world.find("LoadRouteAssets"))
                    loader = o->getComponent<LoadRouteAssets>();
            // The pass works from "Assets_Parent" until its last group is built (the walk has chosen
            // its stations and every one of them has its groups).
            if (!passRunning && scene.world.find("Assets_Parent")) passRunning = true;
            if (passRunning) {
                pass += ms;
                worst = std::max(worst, ms);
                const bool built =
                    loader && !loader->toRoutes.empty() &&
                    std::all_of(loader->toRoutes.begin(), loader->toRoutes.end(), [&](const auto& c) {
                        return c && std::any_of(loader->routeObject.begin(), loader->routeObject.end(),
                                                [&](const RouteObject& r) { return r.id == c->stationid; });
                    });
                if (built && scene.world.find("TrackChangeTechController")) passRunning = false;
            }
        }
        frames = n;
        passMs = pass;
        worstMs = worst;
        worstLoadMs = worstLoad;
    }
    state.SetLabel(which == 0   ? "Valley Line"
                   : which == 1 ? "Ostermeer Branch"
                                : "generated 200 stations (8 lines of 25)");
    state.counters["frames_to_close"] = frames;
    state.counters["first_pass_ms"] = passMs;
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["worst_load_frame_ms"] = worstLoadMs;  // any frame from the call to the close
}
BENCHMARK(BM_RouteLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
