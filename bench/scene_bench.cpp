// Per-frame cost of the whole driving scene, headless, as the scene grows: generated networks of
// parallel lines of 30 stations (which the route validator accepts) with their station graph, the
// player's train standing at its start platform and 1 to 100 computer trains asked for (two
// attempts at each of that many spawn stations, spread over the network; the deadlock check keeps
// what it keeps). Reported: trains placed, objects, components, validator faults (0), median and
// 99th-percentile microseconds per frame over 30 s of game time after the spawning, and
// microseconds per placed train. BM_RouteOneHour runs the program's own headless drive on route 1
// for a game hour (`velmora --headless --seed 11 --drive --minutes 60`) and reports game time over
// wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DriveOptions.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/Scenes.h"
#include "bench/DrivingSceneBench.h"
#include "game/core/Routeinfo.h"
#include "game/track/RouteLayout.h"
#include "game/track/RouteValidator.h"

namespace {

constexpr int kStationsPerLine = 30;
using benchsupport::percentile;

// The station graph of the generated lines in place of the catalogue's: every station on route 1
// (the scenario's) and a spawn station, each line a chain in station order.
void useGeneratedGraph(engine::World& world, Routeinfo& graph, int lines) {
    graph.cities.clear();
    engine::Object* holder = world.createObject("generated cities", &graph.object());
    for (int l = 0; l < lines; ++l) {
        CityClass* previous = nullptr;
        for (int s = 1; s <= kStationsPerLine; ++s) {
            const int id = l * kStationsPerLine + s;
            auto* city =
                world.createObject("Station " + std::to_string(id), holder)->addComponent<CityClass>();
            city->stationid = id;
            city->route_id = {1};
            city->isAISpawn = true;
            if (previous) {
                previous->next_cities.push_back({engine::Ref<CityClass>(city), 3.0f, 4000.0f});
                city->previous_cities.push_back({engine::Ref<CityClass>(previous), 3.0f, 4000.0f});
            }
            graph.cities.emplace_back(city);
            previous = city;
        }
    }
}

// The route file of `lines` generated lines, and the number of faults the validator finds in it.
std::size_t writeGeneratedRoute(int lines, const std::string& file) {
    RouteDescription route = RouteGenerator::parallelLines(lines, kStationsPerLine);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << route.toJson();
    return RouteValidator::validate(route).size();
}

void BM_GeneratedNetworkFrame(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int wanted = static_cast<int>(state.range(1));
    const std::string routeFile =
        (std::filesystem::temp_directory_path() / "velmora-scene-bench" / "generated.json").string();
    const std::size_t faults = writeGeneratedRoute(lines, routeFile);
    const int stations = lines * kStationsPerLine;
    benchsupport::DrivingScene scene(
        {"velmora-scene-bench", routeFile,
         [lines](engine::World& world, AllAssetManager& catalogue) {
             useGeneratedGraph(world, *catalogue.routeInfo(), lines);
         },
         // `wanted` attempts at two a station, spread evenly over the network's stations.
         [wanted, stations](AllAssetManager& catalogue) {
             const int count = std::max(1, (wanted + 1) / 2);
             std::vector<engine::Ref<CityClass>> spread;
             for (int k = 0; k < count; ++k)
                 spread.emplace_back(catalogue.GetCityClassFromID(1 + (k * stations / count) % stations));
             return spread;
         }});
    std::vector<double> micros;
    for (auto _ : state) micros = benchsupport::timeFrames(scene.world, 60 * 30);
    const double median = percentile(micros, 50);
    state.counters["trains"] = scene.trains;
    state.counters["objects"] = static_cast<double>(scene.world.objectCount());
    state.counters["components"] = static_cast<double>(scene.world.componentCount());
    state.counters["validator_faults"] = static_cast<double>(faults);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = percentile(micros, 99);
    state.counters["us_per_train"] = scene.trains > 0 ? median / scene.trains : 0.0;
}
BENCHMARK(BM_GeneratedNetworkFrame)
    ->ArgNames({"lines", "asked"})
    ->Args({1, 1})
    ->Args({1, 5})
    ->Args({1, 20})
    ->Args({8, 1})
    ->Args({8, 5})
    ->Args({8, 20})
    ->Args({8, 50})
    ->Args({8, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The program's own headless drive on route 1 for a game hour, timed frame by frame.
void BM_RouteOneHour(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "velmora-scene-bench-route1";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::vector<std::string> args = {"velmora",   "--headless", "--seed",     "11",         "--drive",
                                     "--minutes", "60",         "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::vector<double> micros;
    double wall = 0.0;
    double game = 0.0;
    for (auto _ : state) {
        benchsupport::resetAll();
        engine::log::setEcho(false);
        app::Options options;
        if (auto error = app::parseOptions(static_cast<int>(argv.size()), argv.data(), options)) {
            state.SkipWithError(error->c_str());
            return;
        }
        app::DriveOptions drive;
        if (auto error = app::takeDriveOptions(options, drive)) {
            state.SkipWithError(error->c_str());
            return;
        }
        engine::WorldOptions worldOptions;
        worldOptions.seed = options.seed;
        engine::World world(worldOptions);
        engine::Paths::setPersistentData(options.dataDir);
        app::registerComponentTypes();
        app::registerScenes(world, options);
        app::startDrive(world, drive, options);
        world.loadScene(0);
        micros.clear();
        const auto start = std::chrono::steady_clock::now();
        while (world.time().time < options.gameMinutes * 60.0) {
            const auto t0 = std::chrono::steady_clock::now();
            world.runFrame();
            const auto t1 = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game = world.time().time;
        std::sort(micros.begin(), micros.end());
    }
    benchsupport::resetAll();
    state.counters["frames"] = static_cast<double>(micros.size());
    state.counters["median_us"] = percentile(micros, 50);
    state.counters["p99_us"] = percentile(micros, 99);
    state.counters["mean_us"] = wall * 1e6 / static_cast<double>(micros.size());
    state.counters["game_over_wall"] = game / wall;
}
BENCHMARK(BM_RouteOneHour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
