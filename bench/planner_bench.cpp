// One planning run of a train's path planner (search over the frames it takes, ranking, selection,
// reservation and aspects) from the first station of a route toward its last, on both sample routes
// and on a generated line of 200 stations. Reported: CPU time per run, the frames a run spans and
// the number of candidates the search recorded.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AcceptedRoute.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/spline/SplineController.h"
#include "game/core/Game.h"
#include "game/track/PathFinder.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/RouteLayout.h"
#include "game/track/TrackChangeTechController.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"
#include "game/trains/TrainPlanner.h"
#include "tests/support/Registries.h"

namespace {

struct Route {
    RouteDescription description;
    int from;
    int to;
    const char* label;
};

Route routeFor(int which) {
    const std::string routes = std::string(VELMORA_SOURCE_ASSETS) + "/packages/routes/";
    switch (which) {
        case 0:
            return {RouteDescription::load(routes + "valley_line.json"), 1, 5, "Valley Line 1 to 5"};
        case 1:
            return {RouteDescription::load(routes + "ostermeer_branch.json"), 3, 7,
                    "Ostermeer Branch 3 to 7"};
        default:
            return {RouteGenerator::loopLine(200), 1, 200, "generated 200 stations, 1 to 200"};
    }
}

// The forward stop point of platform 1 of a station; the first stop point of the station otherwise.
PlatformController* startStop(const TrackNetwork& network, int station) {
    PlatformController* found = nullptr;
    for (PlatformController* p : network.stopPoints) {
        if (p->station_id != station) continue;
        if (!found) found = p;
        if (p->platform_id == 1 && p->direction == Direction::forward) return p;
    }
    return found;
}

// A locomotive point with its planner just past a stop point, running the stop point's way.
TrainPathFinder* placeTrain(PlatformController& stop, int target) {
    TrackItem* at = stop.trackItem();
    TrackType* track = TrackType::of(at->connected_track.get());
    const Direction d = stop.direction;
    const float position = at->track_position + (d == Direction::forward ? 5.0f : -5.0f);
    engine::Object* o = engine::createObject("bench train");
    auto* item = o->addComponent<TrackItem>();
    item->trackItemType = TrackItemType::Train;
    item->connected_track = at->connected_track;
    item->track_position = position;
    item->isInitialized = true;
    auto* ctl = o->addComponent<engine::SplineController>();
    ctl->setSpline(at->connected_track.get());
    ctl->setPosition(position);
    track->AddTrackItem(item);
    auto* planner = o->addComponent<TrainPathFinder>();
    auto* train = o->addComponent<TrainController>();
    train->direction = d;
    train->current_track = at->connected_track;
    train->current_position = position;
    train->target_station = target;
    return planner;
}

// Gives the reserved path back (only its own items, so that the reset does not walk the network)
// and forgets it, so that the next run plans from the train again.
void forgetPath(TrainPathFinder& planner) {
    TrackItem* own = planner.trainItem();
    if (planner.selected_path) {
        const PathType& p = *planner.selected_path;
        for (int i = 0; i < p.count(); ++i)
            if (TrackItem* item = p.itemAt(i)) item->removeSubscription(own, nullptr);
    }
    planner.selected_path.reset();
    planner.completion_state = PathCompletionState::no_path;
    planner.status = PathFinderStatus::idle;
}

// A fresh world with the route of the benchmark's argument built (signal controllers, no signal
// models) and connected, and a train placed past its start platform, three frames on. Without a
// start platform, `planner` stays null and the benchmark is marked as failed.
struct PlanningScene {
    Route route;
    engine::World world;
    BuiltRoute built;
    PathFinder finder;
    TrainPathFinder* planner = nullptr;

    explicit PlanningScene(benchmark::State& state)
        : route(routeFor(static_cast<int>(state.range(0)))), built(build(route)) {
        auto* registry = engine::createObject("TrackManager")->addComponent<TrackManager>();
        RouteBuilder::connect(built.network, registry, finder);
        TrackChangeTechController::trackManager.reset(registry);
        PlatformController* stop = startStop(built.network, route.from);
        if (!stop) {
            state.SkipWithError("no start platform");
            return;
        }
        planner = placeTrain(*stop, route.to);
        world.runFrames(3);
    }

  private:
    // Runs once the world exists: the registries start empty before the route is built.
    static BuiltRoute build(const Route& route) {
        testsupport::resetAllRegistries();
        Game::isInitialised = false;
        TrainPathFinder::registerPlanner();
        RouteBuildOptions options;
        options.signalControllers = true;
        options.signalModels = false;
        return RouteBuilder::build(route.description, nullptr, options);
    }
};

void BM_PlanningRun(benchmark::State& state) {
    engine::log::setEcho(false);
    if (!acceptedRoute(state, routeFor(static_cast<int>(state.range(0))).description)) return;
    PlanningScene scene(state);
    if (!scene.planner) return;
    engine::World& world = scene.world;
    TrainPathFinder* planner = scene.planner;

    long long frames = 0;
    long long runs = 0;
    std::size_t candidates = 0;
    for (auto _ : state) {
        forgetPath(*planner);
        planner->paths.clear();
        engine::RoutineHandle run = planner->startRoutine(planner->findAllPaths(), "bench run");
        while (world.isRunning(run)) {
            world.runFrame();
            ++frames;
        }
        ++runs;
        candidates = planner->paths.size();
        benchmark::DoNotOptimize(planner->selected_path);
    }
    state.SetLabel(scene.route.label);
    state.counters["frames_per_run"] = runs ? static_cast<double>(frames) / static_cast<double>(runs) : 0.0;
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["path_items"] = static_cast<double>(planner->selectedCount());
    state.counters["full_path"] = planner->completion_state == PathCompletionState::full_path ? 1.0 : 0.0;
    testsupport::resetAllRegistries();
}
BENCHMARK(BM_PlanningRun)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Ranking, selection, reservation and aspects alone, on the candidates of one search: the part of a
// run that happens within one frame.
void BM_RankSelectReserve(benchmark::State& state) {
    engine::log::setEcho(false);
    if (!acceptedRoute(state, routeFor(static_cast<int>(state.range(0))).description)) return;
    PlanningScene scene(state);
    if (!scene.planner) return;
    engine::World& world = scene.world;
    TrainPathFinder* planner = scene.planner;
    engine::RoutineHandle run = planner->startRoutine(planner->findAllPaths(), "bench search");
    while (world.isRunning(run)) world.runFrame();
    const std::vector<PathType> found = planner->paths;
    for (auto _ : state) {
        forgetPath(*planner);
        planner->paths = found;
        planner->stopRoutine(planner->startRoutine(planner->shortListPaths(), "bench ranking"));
        if (PathType* chosen = planner->selectPath()) {
            planner->selected_path_temp = *chosen;
            planner->getPermissionForPath(*planner->selected_path_temp);
            planner->selected_path = *planner->selected_path_temp;
            planner->refreshPath();
        }
        benchmark::DoNotOptimize(planner->selected_path);
    }
    state.SetLabel(scene.route.label);
    state.counters["candidates"] = static_cast<double>(found.size());
    testsupport::resetAllRegistries();
}
BENCHMARK(BM_RankSelectReserve)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
