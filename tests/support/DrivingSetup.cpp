/*
 * Writes the state a drive reads straight into MainController, Game and a GameData record, so
 * neither boot nor menus have to run. The order matters for a trip: planTrip looks its stations up
 * in the catalogue it is given, so loadCatalogue comes first. Vehicles reach the drive through
 * templates that registerTemplate puts among the built-in resources.
 */
#include "tests/support/DrivingSetup.h"

#include <cstddef>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "game/cab/EnginePowerCalculation.h"
#include "game/core/AllAssetManager.h"
#include "game/core/AssetBundleClass.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/OptionsData.h"
#include "game/core/Permit.h"
#include "game/core/PermitController.h"

namespace testsupport {

AllAssetManager* loadCatalogue(engine::World& world, engine::Object* registry) {
    engine::Object* holder = world.createObject("AllAssetManager", registry);
    auto* catalogue = holder->addComponent<AllAssetManager>();
    if (engine::Object* info = engine::Resources::load("Velmora_info/gameinfo_velmora"))
        catalogue->gameInfo = engine::instantiate(*info, holder);
    // A kind whose info object does not load still gets a null entry, so the position in Infos
    // keeps matching the AssetBundleType value.
    for (int i = 0; i < kInfoKindCount; ++i) {
        const std::string path =
            std::string("Velmora_info/") + AssetBundleTypeName(AssetBundleType(i)) + "info";
        engine::Object* t = engine::Resources::load(path);
        catalogue->Infos.emplace_back(t ? engine::instantiate(*t, holder) : nullptr);
    }
    MainController::allAssetManager = catalogue;
    return catalogue;
}

void registerTemplate(const std::string& path, std::function<void(engine::World&, engine::Object&)> make) {
    engine::Resources::unregisterBuiltin(path);
    // The registered builder keeps its own copy of `make` and runs it after this call has
    // returned, so whatever `make` captures by reference must outlive the registration.
    engine::Resources::registerBuiltin(path, [make](engine::World& w) {
        engine::Object* root = w.createTemplate("content");
        make(w, *root);
        return root;
    });
}

PermitController* makePermits(engine::World& world, engine::Object* registry, const AssetBundleClass* owned) {
    engine::Object* holder = world.createObject("PermitManager", registry);
    auto* permits = holder->addComponent<PermitController>();
    MainController::permitController.reset(permits);
    // With a null `owned` the controller is still installed, but no permit is added to it.
    if (owned) {
        auto* p = world.createObject("starter permit", holder)->addComponent<Permit>();
        p->permitId = owned->PermitId;
        p->state = PermitState::purchased;
        permits->permits.push_back(p);
    }
    return permits;
}

engine::Object* makeEnginePower(engine::World& w, engine::Object* parent) {
    engine::Object* o = w.createObject("EnginePower", parent);
    auto* power = o->addComponent<EnginePowerCalculation>();
    power->power_curve = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    power->top_speed = 160;
    power->max_power = 1200;
    return o;
}

void useOptions(bool railTraffic) {
    auto options = std::make_shared<OptionsData>();
    // The setting is indexed by its enum value, so the list must be sized before the write.
    options->gamePlayData.resize(4);
    options->gamePlayData[static_cast<std::size_t>(GamePlayEnumData::Rail_Traffic)].gamePlayToggle =
        railTraffic;
    MainController::optionData = options;
}

// `stops` must hold at least one id, because front() and back() are undefined on an empty vector.
// With a single id, the trip starts and ends at the same station and StationList stays empty.
void planTrip(GameData& scenario, AllAssetManager& catalogue, const std::vector<int>& stops, int engineId,
              int coachId, int coaches) {
    scenario.route_id = 1;
    scenario.engine_id = engineId;
    scenario.coach_id = coachId;
    scenario.number_of_cars = coaches;
    scenario.stationid = stops;
    scenario.StationList.clear();
    // Starts at 1 because the first stop is the departure station: stops {3, 5, 9} give a
    // StationList of 5 and 9, a start of 3 and an end of 9, while stationid keeps all three.
    for (std::size_t i = 1; i < stops.size(); ++i)
        scenario.StationList.push_back(
            {engine::Ref<CityClass>(catalogue.GetCityClassFromID(stops[i])), StopState::none});
    scenario.starting_station = stops.front();
    scenario.ending_station = stops.back();
    scenario.ClearData();
    Game::gamemode = GameMode::custom_mode;
}

}  // namespace testsupport
