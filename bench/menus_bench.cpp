// Opening the free-drive destination page: the reachability pass from the start within the stop
// limit and the way search to the destination, on the sample world and on a generated graph of about
// 200 stations (a main line with a two-station branch after every tenth station).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/AllAssetManager.h"
#include "game/core/CityClass.h"
#include "game/core/MainController.h"
#include "game/core/Routeinfo.h"
#include "game/menus/DriveRouteController.h"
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

BENCHMARK_MAIN();
