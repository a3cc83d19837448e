#pragma once
// A driving scene on the fake clock: the boot's persistent records (the scenario record, the
// catalogue from the built-in info objects, the content store), scenes 1 to 3 as markers and the
// real driving scene, and vehicle templates made in code so that trains have lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Dialogs.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/content/AssetBundleDownload.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/TimeData.h"
#include "game/evaluation/EndController.h"
#include "game/scenes/InputController.h"
#include "game/scenes/LoadRouteAssets.h"
#include "game/track/DrivingSceneLinks.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/TrainConfigurationData.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainLength.h"
#include "game/trains/TrainManager.h"
#include "game/trains/TrainPathFinder.h"
#include "game/trains/TrainPlanner.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/DrivingSetup.h"
#include "tests/support/Registries.h"
#include "tests/support/TrainStock.h"

namespace drivetest {

// The catalogue ids of the built-in sample content.
constexpr int kStarterElectric = 1001;  // mixable, built in
constexpr int kFreightDiesel = 1002;    // mixable, a package
constexpr int kRegionalSet = 1003;      // integral, built in
constexpr int kPassengerCoaches = 1401;
constexpr int kGoodsWagons = 1402;
constexpr int kTimber = 1301;  // a payload package

using testsupport::makeVehicle;

struct DrivingScene : contenttest::GameWorldTest {
    engine::Object* registry = nullptr;
    GameData* scenario = nullptr;
    AllAssetManager* catalogue = nullptr;
    AssetBundleDownload* store = nullptr;
    std::string routeFile;  // scene 2 drives on this file when set
    std::vector<int> scenesLoaded;
    // Test templates registered for this fixture, unregistered afterwards.
    std::vector<std::string> templates;

    DrivingScene() {
        engine::Paths::setPackages(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "packages");
        registry = world.createObject("Registry");
        registry->dontDestroyOnLoad();
        scenario = world.createObject("GameData", registry)->addComponent<GameData>();
        Game::gameData = scenario;
        store = world.createObject("assetBundleDownload", registry)->addComponent<AssetBundleDownload>();
        MainController::assetBundleDownload = store;
        loadCatalogue();
        world.registerScene(1, [this](engine::World&) { scenesLoaded.push_back(1); });
        world.registerScene(2, [this](engine::World& w) {
            scenesLoaded.push_back(2);
            w.createObject("LoadRouteAssets")->addComponent<LoadRouteAssets>()->routeFile = routeFile;
        });
        world.registerScene(3, [this](engine::World&) { scenesLoaded.push_back(3); });
        useTestVehicles();
    }
    ~DrivingScene() override {
        testsupport::resetAllRegistries();
        for (const auto& t : templates) engine::Resources::unregisterBuiltin(t);
    }

    void loadCatalogue() { catalogue = testsupport::loadCatalogue(world, registry); }

    AssetBundleClass* entry(int id) const { return catalogue->GetAssetFromID(id); }

    // Registers a built-in template made by `make` and points the catalogue entry `id` at it.
    void builtIn(int id, const std::string& path, std::function<void(engine::World&, engine::Object&)> make) {
        templates.push_back(path);
        testsupport::registerTemplate(path, std::move(make));
        AssetBundleClass* e = entry(id);
        ASSERT_NE(e, nullptr) << id;
        e->downloadState = DownloadState::built_in;
        e->local_link = path;
    }

    // The built-in locomotive, integral set and coach sets as vehicles with lengths; the goods
    // wagons have a "LoadPoint" for the payload.
    void useTestVehicles() {
        builtIn(kStarterElectric, "Test/StarterElectric", [](engine::World& w, engine::Object& root) {
            makeVehicle(w, "EngineModel", 20.0f, CoachModel::Engine, &root);
            testsupport::makeEnginePower(w, &root);
        });
        integralSet(8);
        const auto coachSet = [](CoachModel kind, TrainType type, bool loadPoint) {
            return [kind, type, loadPoint](engine::World& w, engine::Object& root) {
                engine::Object* set = w.createObject("Coach", &root);
                auto* config = set->addComponent<TrainConfigurationData>();
                config->percentage = {100};
                config->typeTrain = type;
                engine::Object* coach = makeVehicle(w, "Coach1", 18.0f, kind, set);
                if (loadPoint) w.createObject("LoadPoint", coach);
            };
        };
        builtIn(kPassengerCoaches, "Test/PassengerCoaches",
                coachSet(CoachModel::Passenger, TrainType::passenger, false));
        builtIn(kGoodsWagons, "Test/GoodsWagons", coachSet(CoachModel::Freight, TrainType::goods, true));
    }
    // The integral set as a built-in set of `cars` vehicles.
    void integralSet(int cars) {
        builtIn(kRegionalSet, "Test/RegionalSet" + std::to_string(cars),
                [cars](engine::World& w, engine::Object& root) {
                    engine::Object* set = w.createObject("EngineModel", &root);
                    set->addComponent<TrainConfigurationData>();
                    for (int i = 0; i < cars; ++i)
                        makeVehicle(w, "Car" + std::to_string(i + 1), 25.0f,
                                    i == 0 ? CoachModel::Engine : CoachModel::Passenger, set);
                    testsupport::makeEnginePower(w, &root);
                });
    }

    // The sample packages built onto the device, where the catalogue expects them.
    void packagesOnDevice() {
        testsupport::TempFolder built;
        contenttest::buildSamplePackages(built.path());
        std::filesystem::create_directories(data_path() / "assets");
        std::filesystem::copy(
            built.path(), data_path() / "assets",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::path data_path() const { return data.path(); }

    // A free drive on route 1 between the given stations, stopping at each.
    void trip(std::vector<int> stops, int engine = kStarterElectric, int coach = kPassengerCoaches,
              int coaches = 4) {
        testsupport::planTrip(*scenario, *catalogue, stops, engine, coach, coaches);
    }

    Game* game() const {
        engine::Object* o = engine::Object::find("Game");
        return o ? o->getComponent<Game>() : nullptr;
    }
    TrainController* playerTrain() const {
        engine::Object* p = Game::player.get();
        return p ? p->getComponent<TrainController>() : nullptr;
    }
    TrainPathFinder* playerPlanner() const {
        TrainController* t = playerTrain();
        return t ? dynamic_cast<TrainPathFinder*>(t->pathFinder.get()) : nullptr;
    }
    int vehicles() const {
        engine::Object* p = Game::player.get();
        TrainData* d = p ? p->getComponent<TrainData>() : nullptr;
        return d ? static_cast<int>(d->TrainPattern.size()) : -1;
    }

    // Opens the driving scene and runs until the condition holds (false when it never did).
    bool drive(const std::function<bool()>& until, int maxFrames = 60 * 30) {
        world.loadScene(2);
        return world.runUntil(until, maxFrames);
    }
    bool ran(const std::function<bool()>& until, int maxFrames = 60 * 30) {
        return world.runUntil(until, maxFrames);
    }

    const engine::Dialog* lastDialog() const {
        const auto& shown = engine::Dialogs::instance().shown();
        return shown.empty() ? nullptr : &shown.back();
    }
};

}  // namespace drivetest
