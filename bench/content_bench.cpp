// Opening content packages: validating a package (header, checksum, asset table) and building its
// main object, for packages of the size a locomotive or a route has.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/ContentPackage.h"
#include "engine/core/World.h"

namespace {
// A prefab of `objects` children plus a padding asset, so that the bytes scale with `kilobytes`.
engine::PackageContents package(int objects, int kilobytes) {
    std::string prefab = R"({"name": "loco", "children": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) prefab += ",";
        prefab += R"({"name": "part)" + std::to_string(i) + R"(", "transform": {"position": [0, 1, )" +
                  std::to_string(i) + "]}}";
    }
    prefab += "]}";
    return {"velmora.bench.loco",
            {{"loco", "prefab", prefab},
             {"mesh", "blob", std::string(static_cast<std::size_t>(kilobytes) * 1024, 'x')}}};
}
}  // namespace

static void BM_DecodePackage(benchmark::State& state) {
    const auto bytes = engine::ContentPackage::encode(package(10, static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(engine::ContentPackage::decode(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodePackage)->Arg(64)->Arg(1024)->Arg(16 * 1024);

static void BM_OpenAndBuildMainObject(benchmark::State& state) {
    engine::World world;
    const auto bytes = engine::ContentPackage::encode(package(static_cast<int>(state.range(0)), 64));
    for (auto _ : state) {
        auto p = engine::ContentPackage::open(bytes);
        benchmark::DoNotOptimize(p->loadAsset("loco"));
        p->unload(true);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenAndBuildMainObject)->Arg(10)->Arg(200);

BENCHMARK_MAIN();
