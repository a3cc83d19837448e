// The frame loop's own cost: per-frame time per object and per running routine, what idle objects
// add to a frame (10,000 passive objects beside 100 active ones should cost what the 100 cost); and
// gathering what a window draws from a scene of long ribbons (a route's tracks).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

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

// A component with no per-frame hook: what a signal, a board or a track item is to the frame loop.
class Passive : public engine::Component {
    ENGINE_COMPONENT(Passive)
    int value = 0;
};

// 100 active objects, beside `passive` idle ones (each with a component, some of them nested and
// some inactive), reported per active object.
void BM_PassiveBesideActive(benchmark::State& state) {
    engine::World world;
    const int passive = static_cast<int>(state.range(0));
    constexpr int active = 100;
    engine::Object* scenery = world.createObject("scenery");
    engine::Object* group = scenery;
    for (int i = 0; i < passive; ++i) {
        if (i % 100 == 0) group = world.createObject("group", scenery);
        engine::Object* o = world.createObject("p", group);
        o->addComponent<Passive>();
        if (i % 10 == 0) o->setActive(false);
    }
    engine::Object* root = world.createObject("active");
    for (int i = 0; i < active; ++i) world.createObject("a", root)->addComponent<Ticker>();
    world.runFrame();
    for (auto _ : state) world.runFrame();
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["ns_per_active"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * active,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PassiveBesideActive)->ArgName("passive")->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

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

void BM_GatherRibbons(benchmark::State& state) {
    engine::World world;
    const int ribbons = static_cast<int>(state.range(0));
    for (int i = 0; i < ribbons; ++i) {
        std::vector<glm::vec3> points;
        for (int k = 0; k < 500; ++k)  // 5,000 units, a sample every 10
            points.emplace_back(static_cast<float>(i) * 20.0f, 0.0f, static_cast<float>(k) * 10.0f);
        auto* r = world.createObject("track" + std::to_string(i))->addComponent<engine::Renderer>();
        r->mesh = engine::Mesh::ribbon(std::move(points), 3.0f);
    }
    for (auto _ : state) {
        engine::RenderFrame frame = engine::RenderFrame::gather(world, glm::vec2(1280.0f, 720.0f));
        benchmark::DoNotOptimize(frame.items.data());
    }
}
BENCHMARK(BM_GatherRibbons)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
