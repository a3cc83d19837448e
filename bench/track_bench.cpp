// Load-time cost of the track network: building a route's scene objects, registering them, and the
// reachability search with its expansion into station ids, for both sample routes and a generated
// line of 200 stations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/AcceptedRoute.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/track/PathFinder.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/RouteLayout.h"

namespace {

RouteDescription routeFor(int which) {
    switch (which) {
        case 0:
            return RouteDescription::load(std::string(VELMORA_SOURCE_ASSETS) +
                                          "/packages/routes/valley_line.json");
        case 1:
            return RouteDescription::load(std::string(VELMORA_SOURCE_ASSETS) +
                                          "/packages/routes/ostermeer_branch.json");
        default:
            return RouteGenerator::loopLine(200);
    }
}

const char* labelFor(int which) {
    switch (which) {
        case 0:
            return "Valley Line";
        case 1:
            return "Ostermeer Branch";
        default:
            return "generated 200 stations";
    }
}

RouteBuildOptions quietBuild() {
    RouteBuildOptions o;
    o.signalModels = false;
    return o;
}

// The reachable stop points of every stop point and their station ids, on a registered network.
void BM_ReachableTargets(benchmark::State& state) {
    engine::log::setEcho(false);
    const int which = static_cast<int>(state.range(0));
    const RouteDescription route = routeFor(which);
    if (!acceptedRoute(state, route)) return;
    engine::World world;
    BuiltRoute built = RouteBuilder::build(route, nullptr, quietBuild());
    PathFinder finder;
    RouteBuilder::connect(built.network, nullptr, finder);
    std::size_t ids = 0;
    for (auto _ : state) {
        ids = 0;
        for (PlatformController* stop : built.network.stopPoints) {
            stop->possible_targets.clear();
            for (PlatformController* p : finder.getAllPossibleStations(stop->trackItem(), stop->direction))
                stop->possible_targets.emplace_back(p);
        }
        for (PlatformController* stop : built.network.stopPoints) {
            stop->possible_targets_ids.clear();
            stop->calculatePossibleTargets();
            ids += stop->possible_targets_ids.size();
        }
        benchmark::DoNotOptimize(ids);
    }
    state.SetLabel(labelFor(which));
    state.counters["stop_points"] = static_cast<double>(built.network.stopPoints.size());
    state.counters["station_ids"] = static_cast<double>(ids);
    state.counters["per_stop_point"] =
        benchmark::Counter(static_cast<double>(built.network.stopPoints.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReachableTargets)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Times building a route's scene objects and registering its switches and reachability; gives the
// number of items the route holds.
std::size_t timeBuildAndRegister(benchmark::State& state, const RouteDescription& route) {
    std::size_t items = 0;
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>();
        BuiltRoute built = RouteBuilder::build(route, nullptr, quietBuild());
        PathFinder finder;
        RouteBuilder::connect(built.network, nullptr, finder);
        items = built.network.items.size();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    return items;
}

// Everything a route costs at load: its scene objects from the description, the sorted item lists,
// the switches and the reachability.
void BM_BuildAndRegister(benchmark::State& state) {
    engine::log::setEcho(false);
    const int which = static_cast<int>(state.range(0));
    const RouteDescription route = routeFor(which);
    if (!acceptedRoute(state, route)) return;
    const std::size_t items = timeBuildAndRegister(state, route);
    state.SetLabel(labelFor(which));
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_BuildAndRegister)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A route of two stations whose main track carries this many signals, listed in a shuffled order
// (as an editor may write them): the cost of sorting items into their tracks must stay near-linear.
// The signals are named and spaced as the route rules want them (farther apart than a frame's
// travel at top speed), on a line long enough for 100,000 of them, whose own block signal is left
// out.
RouteDescription routeWithSignals(int signals) {
    constexpr float kSpacing = 6.5f;
    constexpr float kLeg = 700'000.0f;
    RouteDescription route = RouteGenerator::loopLine(2, kLeg);
    std::erase_if(route.signals, [](const RouteSignal& s) { return !s.at.fromEnd && s.at.value > 1'000.0f; });
    const RouteTrack& main = route.tracks.front();
    std::vector<int> order(static_cast<std::size_t>(signals));
    for (int i = 0; i < signals; ++i) order[static_cast<std::size_t>(i)] = i;
    std::mt19937 random(7);
    std::shuffle(order.begin(), order.end(), random);
    for (int i : order) {
        RouteSignal s;
        s.name = "Bench Signal " + std::to_string(i);
        s.track = main.name;
        s.at.value = 1'000.0f + kSpacing * static_cast<float>(i);
        route.signals.push_back(std::move(s));
    }
    return route;
}

void BM_BuildRouteWithManySignals(benchmark::State& state) {
    engine::log::setEcho(false);
    const RouteDescription route = routeWithSignals(static_cast<int>(state.range(0)));
    if (!acceptedRoute(state, route)) return;
    const std::size_t items = timeBuildAndRegister(state, route);
    state.counters["items"] = static_cast<double>(items);
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildRouteWithManySignals)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
