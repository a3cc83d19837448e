#pragma once
// The whole driving scene for the benches, headless: the boot's registry, the catalogue, a built-in
// locomotive and coach set, the player's permit, a trip over stations 1 to 5 of route 1, and the
// driving scene loaded, its spawn stations replaced once the drive has listed them. The player's
// train stands at its start platform; the computer trains are the driving scene's own.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Paths.h"
#include "game/content/AssetBundleDownload.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/trains/TrainConfigurationData.h"
#include "tests/support/DrivingSetup.h"
#include "tests/support/Registries.h"
#include "tests/support/TrainStock.h"

namespace benchsupport {

inline void resetAll() {
    testsupport::resetAllRegistries();
}

struct DrivingScene {
    struct Setup {
        std::string dataFolder;  // under the temporary folder
        std::string routeFile;   // empty: the catalogue's route 1
        // Runs once the catalogue is loaded, before the trip is planned.
        std::function<void(engine::World&, AllAssetManager&)> prepareCatalogue;
        // The spawn stations in place of the drive's own list.
        std::function<std::vector<engine::Ref<CityClass>>(AllAssetManager&)> spawnStations;
    };

    static constexpr int kStarterElectric = 1001;
    static constexpr int kPassengerCoaches = 1401;

    std::filesystem::path data;
    engine::World world;
    AllAssetManager* catalogue = nullptr;
    int trains = 0;
    bool widened = false;  // the frame hook's, which runs for as long as the scene

    // `load` false leaves the driving scene to the caller (the scene switcher).
    explicit DrivingScene(Setup setup, bool load = true)
        : data(std::filesystem::temp_directory_path() / setup.dataFolder) {
        resetAll();
        engine::log::setEcho(false);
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
        if (setup.prepareCatalogue) setup.prepareCatalogue(world, *catalogue);
        builtIn(kStarterElectric, "Bench/StarterElectric", [](engine::World& w, engine::Object& root) {
            testsupport::makeVehicle(w, "EngineModel", 20.0f, CoachModel::Engine, &root);
            testsupport::makeEnginePower(w, &root);
        });
        builtIn(kPassengerCoaches, "Bench/PassengerCoaches", [](engine::World& w, engine::Object& root) {
            engine::Object* set = w.createObject("Coach", &root);
            set->addComponent<TrainConfigurationData>()->percentage = {100};
            testsupport::makeVehicle(w, "Coach1", 18.0f, CoachModel::Passenger, set);
        });
        testsupport::makePermits(world, registry, catalogue->GetAssetFromID(kStarterElectric));
        testsupport::useOptions(false);
        testsupport::planTrip(*scenario, *catalogue, {1, 2, 3, 4, 5}, kStarterElectric, kPassengerCoaches, 4);

        world.registerScene(1, [](engine::World&) {});
        world.registerScene(3, [](engine::World&) {});
        world.registerScene(2, [routeFile = setup.routeFile](engine::World& w) {
            w.createObject("LoadRouteAssets")->addComponent<LoadRouteAssets>()->routeFile = routeFile;
        });
        world.addFrameHook([this, spawn = setup.spawnStations] {
            if (widened || Game::AI_Stations.empty()) return;
            widened = true;
            if (spawn) Game::AI_Stations = spawn(*catalogue);
        });
        Game::isInitialised = false;
        if (!load) return;
        world.loadScene(2);
        world.runUntil([] { return Game::isInitialised; }, 60 * 120);
        world.runFrames(60 * 10);
        trains = static_cast<int>(Game::AITrains.size());
    }
    ~DrivingScene() { resetAll(); }

    void builtIn(int id, const std::string& path, std::function<void(engine::World&, engine::Object&)> make) {
        testsupport::registerTemplate(path, std::move(make));
        AssetBundleClass* e = catalogue->GetAssetFromID(id);
        e->downloadState = DownloadState::built_in;
        e->local_link = path;
    }
};

// Microseconds per frame over `frames` frames, sorted.
inline std::vector<double> timeFrames(engine::World& world, int frames) {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        world.runFrame();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    return micros;
}

inline double percentile(const std::vector<double>& sorted, int p) {
    if (sorted.empty()) return 0.0;
    return sorted[std::min(sorted.size() - 1, sorted.size() * static_cast<std::size_t>(p) / 100)];
}

}  // namespace benchsupport
