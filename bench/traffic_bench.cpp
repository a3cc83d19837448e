// Per-frame cost of the whole driving scene with computer-driven traffic on route 1: the player's
// train standing at its start platform, every train's driver and planner, the registry's passes.
// The spawn stations are widened to every station of the route (two attempts each), and the
// number of trains asked for is the first argument; the counter `trains` is the number that the
// deadlock check let stay. Reported: median and 99th-percentile microseconds per frame over one
// minute of game time after the spawning.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/content/AssetBundleDownload.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/trains/CabController.h"
#include "game/trains/TrainConfigurationData.h"
#include "tests/support/DrivingSetup.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/Registries.h"
#include "tests/support/TrainStock.h"

namespace {
std::atomic<std::size_t>& allocationCounter();
}  // namespace

// Every allocation of the program is counted, so a bench can report allocations per frame.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocationCounter().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::atomic<std::size_t>& allocationCounter() {
    static std::atomic<std::size_t> count{0};
    return count;
}
std::size_t allocationCount() {
    return allocationCounter().load(std::memory_order_relaxed);
}

constexpr int kStarterElectric = 1001;
constexpr int kPassengerCoaches = 1401;

using testsupport::makeVehicle;

struct TrafficScene {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-traffic-bench";
    engine::World world;
    AllAssetManager* catalogue = nullptr;
    int trains = 0;
    bool widened = false;  // the frame hook's, which runs for as long as the scene

    explicit TrafficScene(int wanted) {
        testsupport::resetAllRegistries();
        std::filesystem::create_directories(data);
        engine::Paths::setPersistentData(data);
        engine::Paths::setResources(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "resources");
        engine::Paths::setStreamingAssets(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "streaming");
        engine::Paths::setPackages(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "packages");
        engine::Random::seed(1234);
        engine::Object* registry = world.createObject("Registry");
        registry->dontDestroyOnLoad();
        auto* scenario = world.createObject("GameData", registry)->addComponent<GameData>();
        Game::gameData = scenario;
        MainController::assetBundleDownload =
            world.createObject("assetBundleDownload", registry)->addComponent<AssetBundleDownload>();
        catalogue = testsupport::loadCatalogue(world, registry);
        builtIn(kStarterElectric, "Bench/StarterElectric", [](engine::World& w, engine::Object& root) {
            engine::Object* body = makeVehicle(w, "EngineModel", 20.0f, CoachModel::Engine, &root);
            w.createObject("CabController", body)->addComponent<CabController>();
            w.createObject("DrivingController", body)->addComponent<DrivingController>();
            testsupport::makeEnginePower(w, &root);
        });
        builtIn(kPassengerCoaches, "Bench/PassengerCoaches", [](engine::World& w, engine::Object& root) {
            engine::Object* set = w.createObject("Coach", &root);
            set->addComponent<TrainConfigurationData>()->percentage = {100};
            makeVehicle(w, "Coach1", 18.0f, CoachModel::Passenger, set);
        });
        testsupport::makePermits(world, registry, catalogue->GetAssetFromID(kStarterElectric));
        testsupport::useOptions(false);
        testsupport::planTrip(*scenario, *catalogue, {1, 2, 3, 4, 5}, kStarterElectric, kPassengerCoaches, 4);

        world.registerScene(1, [](engine::World&) {});
        world.registerScene(3, [](engine::World&) {});
        world.registerScene(
            2, [](engine::World& w) { w.createObject("LoadRouteAssets")->addComponent<LoadRouteAssets>(); });
        // Once the drive has listed its spawn stations, widen them: every station of the route, as
        // many times as needed for `wanted` attempts at two a station.
        world.addFrameHook([this, wanted] {
            if (widened || Game::AI_Stations.empty()) return;
            widened = true;
            std::vector<engine::Ref<CityClass>> all;
            for (int k = 0; static_cast<int>(all.size()) * 2 < wanted; ++k)
                all.emplace_back(catalogue->GetCityClassFromID(1 + k % 5));
            Game::AI_Stations = all;
        });
        Game::isInitialised = false;
        world.loadScene(2);
        world.runUntil([] { return Game::isInitialised; }, 60 * 120);
        world.runFrames(60 * 10);
        trains = static_cast<int>(Game::AITrains.size());
    }
    ~TrafficScene() { testsupport::resetAllRegistries(); }

    void builtIn(int id, const std::string& path, std::function<void(engine::World&, engine::Object&)> make) {
        testsupport::registerTemplate(path, std::move(make));
        AssetBundleClass* e = catalogue->GetAssetFromID(id);
        e->downloadState = DownloadState::built_in;
        e->local_link = path;
    }
};

void BM_DrivingSceneFrame(benchmark::State& state) {
    TrafficScene scene(static_cast<int>(state.range(0)));
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int f = 0; f < 60 * 60; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            scene.world.runFrame();
            const auto t1 = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        std::sort(micros.begin(), micros.end());
    }
    state.counters["trains"] = scene.trains;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_DrivingSceneFrame)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The player's train moving on route 1: the frame of the whole driving scene with the supervisor
// integrating the speed, moving the train and checking the items ahead, and the heads-up readouts
// written. The key driver works the doors at the start platform and the levers by their keys, as in
// the end-to-end drives, until the train runs; its keys for each frame are chosen outside the timing.
void BM_PlayerTrainFrame(benchmark::State& state) {
    TrafficScene scene(1);
    testsupport::KeyDriver driver(scene.world);
    scene.world.runUntil(
        [&] {
            driver.step();
            return PlayerTrainManager::speed > 20.0f;
        },
        60 * 180);
    if (!DrivingController::current() || PlayerTrainManager::speed <= 0.0f) {
        state.SkipWithError("the player's train did not get under way");
        return;
    }
    std::vector<double> nanos;
    std::size_t allocations = 0;
    const int frames = 60 * 20;
    for (auto _ : state) {
        nanos.clear();
        const std::size_t before = allocationCount();
        std::size_t driverAllocations = 0;
        for (int f = 0; f < frames; ++f) {
            const std::size_t keys = allocationCount();
            driver.step();
            driverAllocations += allocationCount() - keys;
            const auto t0 = std::chrono::steady_clock::now();
            scene.world.runFrame();
            const auto t1 = std::chrono::steady_clock::now();
            nanos.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        }
        allocations = allocationCount() - before - driverAllocations;
        std::sort(nanos.begin(), nanos.end());
    }
    state.counters["speed_kmh"] = PlayerTrainManager::speed * 2.0f;
    state.counters["median_ns"] = nanos[nanos.size() / 2];
    state.counters["p99_ns"] = nanos[nanos.size() * 99 / 100];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_PlayerTrainFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
