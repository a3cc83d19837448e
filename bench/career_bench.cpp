// One career generation pass, as the career screen runs it when it opens: the record read and saved,
// the objective templates built, the start candidates derived and the list filled from empty to the
// target count (3 at driver level 0, 7 at level 18), on the sample world and on a generated line of
// 200 stations, each with a location permit of its own, in the program's own menus.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/career/CareerGeneration.h"
#include "game/career/CareerScreenController.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/LocationPermit.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/core/PlayerData.h"
#include "game/core/Routeinfo.h"
#include "tests/app/MenuProgram.h"

namespace {

struct CareerMenus {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program = std::make_unique<MenuProgram>(data);
    CareerGeneration* generation = nullptr;

    CareerMenus() {
        if (!program->bootToMainMenu()) return;
        program->frames(120);  // the sign-in's cloud pass
        CareerScreenController* screen = CareerScreenController::instance();
        generation = screen ? screen->object().getComponent<CareerGeneration>() : nullptr;
    }

    // A line of `count` stations in place of the sample world's graph, each unlocked by a purchased
    // location permit with the content of Aldenbrück's.
    void generatedLine(int count) {
        Routeinfo* info = MainController::allAssetManager->routeInfo();
        PermitController& permits = *MainController::permitController;
        const Permit* model = permits.GetPermit(601);
        info->cities.clear();
        CityClass* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            engine::Object* o = program->world->createObject("G" + std::to_string(i));
            auto* c = o->addComponent<CityClass>();
            c->stationid = 1000 + i;
            c->permitId = 20000 + i;
            c->route_id = {1};
            if (previous) {
                previous->next_cities.push_back({c, 3.0f, 4000.0f});
                c->previous_cities.push_back({previous, 3.0f, 4000.0f});
            }
            previous = c;
            info->cities.emplace_back(c);
            auto* p = program->world->createObject("P" + std::to_string(i))->addComponent<LocationPermit>();
            p->permitId = 20000 + i;
            p->cityId = c->stationid;
            p->permitCategory = PermitCategory::Location;
            p->state = PermitState::purchased;
            p->assetBundleId = model ? model->assetBundleId : std::vector<int>{};
        }
        program->frames(3);  // the permits register
    }

    void run(benchmark::State& state) {
        if (!generation) {
            state.SkipWithError("the menus did not boot");
            return;
        }
        MainController::playerdata->driverLevel = static_cast<int>(state.range(0));
        std::size_t made = 0;
        for (auto _ : state) {
            state.PauseTiming();
            MainController::simulationData = std::make_shared<CareerSimulationData>();
            CareerGeneration::saveCareer();
            state.ResumeTiming();
            generation->GenerateLevels();
            made = MainController::simulationData->simulations.size();
        }
        state.counters["scenarios"] = static_cast<double>(made);
    }
};

}  // namespace

static void BM_CareerPassSampleWorld(benchmark::State& state) {
    CareerMenus menus;
    menus.run(state);
}
BENCHMARK(BM_CareerPassSampleWorld)->Arg(0)->Arg(18)->ArgName("level")->Unit(benchmark::kMicrosecond);

static void BM_CareerPassGenerated200(benchmark::State& state) {
    CareerMenus menus;
    menus.generatedLine(200);
    menus.run(state);
}
BENCHMARK(BM_CareerPassGenerated200)->Arg(0)->Arg(18)->ArgName("level")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
