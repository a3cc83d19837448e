// The frame loop's own cost: per-frame time per object and per running routine.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker)
    int ticks = 0;
    void update() override { ++ticks; }
};

engine::Routine spin(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::nextFrame();
    }
}

void BM_FrameWithObjects(benchmark::State& state) {
    engine::World world;
    const int objects = static_cast<int>(state.range(0));
    engine::Object* root = world.createObject("root");
    for (int i = 0; i < objects; ++i)
        world.createObject("o" + std::to_string(i), root)->addComponent<Ticker>();
    world.runFrame();
    for (auto _ : state) world.runFrame();
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutines(benchmark::State& state) {
    engine::World world;
    const int routines = static_cast<int>(state.range(0));
    auto* owner = world.createObject("owner")->addComponent<Ticker>();
    int counter = 0;
    for (int i = 0; i < routines; ++i) owner->startRoutine(spin(counter));
    world.runFrame();
    for (auto _ : state) world.runFrame();
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * routines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithBoth(benchmark::State& state) {
    engine::World world;
    engine::Object* root = world.createObject("root");
    for (int i = 0; i < 10000; ++i) world.createObject("o", root)->addComponent<Ticker>();
    auto* owner = root->getComponentInChildren<Ticker>();
    int counter = 0;
    for (int i = 0; i < 1000; ++i) owner->startRoutine(spin(counter));
    world.runFrame();
    for (auto _ : state) world.runFrame();
}
BENCHMARK(BM_FrameWithBoth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
