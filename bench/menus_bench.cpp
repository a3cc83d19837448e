// The free-drive pages. Opening the destination page: the reachability pass from the start within
// the stop limit and the way search to the destination, on the sample world and on a generated
// graph of about 200 stations (a main line with a two-station branch after every tenth station).
// Opening the confirmation page for route 1 end to end and for a 40-stop trip, in the program's own
// menus; and the frames from Begin to the drive. The menu scene itself: the boot of a fresh data
// folder to the first main menu (frames and CPU time), and the main menu's frame while its card
// cycle and roulettes run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/content/DynamicLoad.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CityClass.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/core/MainController.h"
#include "game/core/Routeinfo.h"
#include "game/menus/DriveConfirmationController.h"
#include "game/menus/DriveRouteController.h"
#include "game/menus/DriveScreenController.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/DrivingSetup.h"
#include "tests/support/Registries.h"

namespace {

struct RoutePage {
    engine::World world;
    DriveRouteController* page = nullptr;
    AllAssetManager* catalogue = nullptr;

    RoutePage() {
        testsupport::resetAllRegistries();
        AllAssetManager::registerTypes();
        catalogue = testsupport::loadCatalogue(world, nullptr);
        page = world.createObject("Route")->addComponent<DriveRouteController>();
    }
    ~RoutePage() { testsupport::resetAllRegistries(); }

    void open(CityClass* from, CityClass* to, int limit, benchmark::State& state) {
        page->inbetweenRoute = limit;
        std::size_t reached = 0;
        for (auto _ : state) {
            page->fromObject = from;
            page->AvailabilityRoute(0, 1);
            page->toObject = to;
            benchmark::DoNotOptimize(page->AvailabilityRoute(0, 0));
            reached = page->toRoutes.size();
        }
        state.counters["destinations"] = static_cast<double>(reached);
        state.counters["way"] = static_cast<double>(
            catalogue->CityList_Route.empty() ? 0 : catalogue->CityList_Route[0].cities.size());
    }
};

void ownAll(const std::vector<engine::Ref<CityClass>>& nodes) {
    for (const auto& n : nodes) {
        n->isPermit = !n->isJunction();
        n->isAvailable = true;
    }
}

void link(CityClass* a, CityClass* b) {
    a->next_cities.push_back({b, 3.0f, 4000.0f});
    b->previous_cities.push_back({a, 3.0f, 4000.0f});
}

}  // namespace

static void BM_DestinationPageSampleWorld(benchmark::State& state) {
    RoutePage r;
    Routeinfo* info = r.catalogue->routeInfo();
    ownAll(info->cities);
    r.open(info->findCity(1), info->findCity(5), static_cast<int>(state.range(0)), state);
}
BENCHMARK(BM_DestinationPageSampleWorld)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

static void BM_DestinationPageGenerated200(benchmark::State& state) {
    RoutePage r;
    std::vector<CityClass*> line;
    int id = 1;
    auto station = [&](const std::string& name) {
        auto* c = r.world.createObject(name)->addComponent<CityClass>();
        c->stationid = id++;
        c->isPermit = true;
        c->isAvailable = true;
        return c;
    };
    // 180 stations on the main line; after every tenth a junction (joined as the sample world's:
    // both sides list every neighbour, one route per connection) leads to a branch of two stations.
    CityClass* junction = nullptr;
    auto join = [](CityClass* j, CityClass* n, int route) {
        j->next_cities.push_back({n, 3.0f, 4000.0f});
        j->previous_cities.push_back({n, 3.0f, 4000.0f});
        j->route_id.push_back(route);
    };
    for (int i = 0; i < 180; ++i) {
        CityClass* s = station("S" + std::to_string(i));
        if (junction) {
            join(junction, s, 2);
            s->previous_cities.push_back({junction, 3.0f, 4000.0f});
            junction = nullptr;
        } else if (!line.empty()) {
            link(line.back(), s);
        }
        line.push_back(s);
        if (i % 10 == 5 && i + 1 < 180) {
            junction = r.world.createObject("J" + std::to_string(i))->addComponent<CityClass>();
            junction->stationid = CityClass::kJunctionId;
            junction->isAvailable = true;
            s->next_cities.push_back({junction, 3.0f, 4000.0f});
            join(junction, s, 1);
            CityClass* b1 = station("B" + std::to_string(i) + "a");
            join(junction, b1, 3);
            b1->previous_cities.push_back({junction, 3.0f, 4000.0f});
            link(b1, station("B" + std::to_string(i) + "b"));
        }
    }
    r.open(line.front(), line.back(), static_cast<int>(state.range(0)), state);
}
BENCHMARK(BM_DestinationPageGenerated200)->Arg(3)->Arg(200)->Unit(benchmark::kMicrosecond);

// --- the confirmation page, in the program's own menus

namespace {

// The program booted to its main menu, then on the free-drive screen with a trip stored.
struct ProgramMenus {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program = std::make_unique<MenuProgram>(data);
    DriveScreenController* host = nullptr;

    ProgramMenus() {
        if (!program->bootToMainMenu()) return;
        program->click({"DriveButton"});
        host = static_cast<DriveScreenController*>(program->ui().screen(ScreenNames::drive));
    }
    DriveConfirmationController& page() {
        return *static_cast<DriveConfirmationController*>(host->page(DriveSubScreenNames::conformed));
    }
    // The trip as the route page stores it, the weather and start hour chosen.
    void store(const std::vector<CityClass*>& stations) {
        GameData& d = *Game::gameData;
        page().cities.assign(stations.begin(), stations.end());
        d.StationList.clear();
        for (CityClass* c : stations) d.StationList.push_back({c, StopState::none});
        d.starting_station = stations.front()->stationid;
        d.ending_station = stations.back()->stationid;
        d.StartingStation = stations.front();
        d.EndingStation = stations.back();
        d.coach_id = 1401;  // the passenger coaches for the starter locomotive
        d.weather = 0;
        d.weatherId = 301;
        d.timeId = 311;
        d.timer = 8.0f;
    }
    void open(benchmark::State& state) {
        for (auto _ : state) host->ShowSubScreen(DriveSubScreenNames::conformed);
        state.counters["rows"] = static_cast<double>(page().stopRoutesButton.size());
    }
};

}  // namespace

static void BM_ConfirmationPageRoute1(benchmark::State& state) {
    ProgramMenus m;
    if (!m.host) return state.SkipWithError("the menus did not come up");
    AllAssetManager& catalogue = *MainController::allAssetManager;
    m.store(catalogue.GetInBetweenCityClass(1, 5));
    m.open(state);
}
BENCHMARK(BM_ConfirmationPageRoute1)->Unit(benchmark::kMicrosecond);

static void BM_ConfirmationPage40Stops(benchmark::State& state) {
    ProgramMenus m;
    if (!m.host) return state.SkipWithError("the menus did not come up");
    std::vector<CityClass*> line;
    for (int i = 0; i < 40; ++i) {
        auto* c = m.program->world->createObject("Stop" + std::to_string(i))->addComponent<CityClass>();
        c->stationid = 100 + i;
        c->route_id = {1};
        if (!line.empty()) link(line.back(), c);
        line.push_back(c);
    }
    m.store(line);
    m.open(state);
}
BENCHMARK(BM_ConfirmationPage40Stops)->Unit(benchmark::kMicrosecond);

// Frames from Begin to the drive: the train built, and the loading screen closed.
static void BM_FramesFromBeginToTheDrive(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ProgramMenus m;
        if (!m.host) return state.SkipWithError("the menus did not come up");
        m.store(MainController::allAssetManager->GetInBetweenCityClass(1, 2));
        m.host->ShowSubScreen(DriveSubScreenNames::conformed);
        state.ResumeTiming();
        const long long begin = m.program->world->time().frameCount;
        m.program->click({"Drive", "Confirmation", "Begin"});
        m.program->world->runUntil([] { return Game::player.get() != nullptr; }, 2000);
        const long long built = m.program->world->time().frameCount;
        DynamicLoad* load = MainController::dynamicLoad.get();
        m.program->world->runUntil([&] { return load && !load->isShowing(); }, 2000);
        state.counters["frames_to_train"] = static_cast<double>(built - begin);
        state.counters["frames_to_drive"] = static_cast<double>(m.program->world->time().frameCount - begin);
    }
}
BENCHMARK(BM_FramesFromBeginToTheDrive)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {
double cpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
}  // namespace

// A first start on a fresh data folder up to the main menu's showing: the frames it takes and the
// process CPU time from the world's creation on.
static void BM_BootToMainMenu(benchmark::State& state) {
    long long frames = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        testsupport::TempFolder data;
        const double start = cpuMillis();
        MenuProgram program(data);
        if (!program.bootToMainMenu()) return state.SkipWithError("the main menu did not open");
        cpu = cpuMillis() - start;
        frames = program.world->time().frameCount;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["cpu_ms"] = cpu;
}
BENCHMARK(BM_BootToMainMenu)->Iterations(3)->Unit(benchmark::kMillisecond);

// The main menu's frame once its card cycle runs (2 s after opening): 20 s of frames, through the
// cards' slides, holds and returns and the roulettes.
static void BM_MainMenuFrame(benchmark::State& state) {
    testsupport::TempFolder data;
    MenuProgram program(data);
    if (!program.bootToMainMenu()) return state.SkipWithError("the main menu did not open");
    program.frames(60 * 2);
    // The news card's content slides while the cycle runs: the frames it stands elsewhere are counted.
    const engine::RectTransform* card =
        MenuProgram::at({"NewsCard", "Viewport", "Content"}).getComponent<engine::RectTransform>();
    const glm::vec2 rest = card->anchoredPosition;
    int moved = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int f = 0; f < 60 * 20; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            program.world->runFrame();
            const auto t1 = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (card->anchoredPosition != rest) ++moved;
        }
        std::sort(micros.begin(), micros.end());
    }
    state.counters["card_moved_frames"] = moved;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_MainMenuFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
