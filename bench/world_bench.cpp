// The world round a route: what building it adds to a route's load (the network alone is
// BM_BuildAndRegister in track_bench), and the per-frame cost of gathering it for drawing at the
// start station and in open country, with the draws a view keeps (what lies in its volume).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/AcceptedRoute.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "game/scenery/WorldBuilder.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/RouteLayout.h"

namespace {

RouteDescription routeFor(int which) {
    const std::string routes = std::string(VELMORA_SOURCE_ASSETS) + "/packages/routes/";
    switch (which) {
        case 0:
            return RouteDescription::load(routes + "valley_line.json");
        case 1:
            return RouteDescription::load(routes + "ostermeer_branch.json");
        default:
            return RouteGenerator::loopLine(200);
    }
}

const char* labelFor(int which) {
    return which == 0 ? "Valley Line" : which == 1 ? "Ostermeer Branch" : "generated 200 stations";
}

RouteBuildOptions quietBuild() {
    RouteBuildOptions o;
    o.signalControllers = false;
    return o;
}

// A route's network and the world round it, as a drive loads them.
void BM_LoadRouteWithWorld(benchmark::State& state) {
    engine::log::setEcho(false);
    const int which = static_cast<int>(state.range(0));
    const RouteDescription route = routeFor(which);
    if (!acceptedRoute(state, route)) return;
    std::size_t renderers = 0;
    for (auto _ : state) {
        auto world = std::make_unique<engine::World>();
        BuiltRoute built = RouteBuilder::build(route, nullptr, quietBuild());
        engine::Object* root = WorldBuilder::build(route, built, nullptr);
        renderers = root->getComponentsInChildren<engine::Renderer>(true).size();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetLabel(labelFor(which));
    state.counters["renderers"] = static_cast<double>(renderers);
}
BENCHMARK(BM_LoadRouteWithWorld)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Whether a world box lies at least partly inside a view's volume (what the window draws).
bool inView(const glm::mat4& viewProj, const engine::Bounds& b) {
    glm::mat4 t = glm::transpose(viewProj);
    const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                 t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (const glm::vec4& p : planes) {
        float r = b.extents.x * std::abs(p.x) + b.extents.y * std::abs(p.y) + b.extents.z * std::abs(p.z);
        if (glm::dot(glm::vec3(p), b.center) + p.w < -r) return false;
    }
    return true;
}

// Gathering Valley Line's frame for a chase view at the start station (0) and in open country
// between stations (1): CPU time per frame, the items gathered and the draws the view keeps.
void BM_GatherValleyLine(benchmark::State& state) {
    engine::log::setEcho(false);
    const RouteDescription route = routeFor(0);
    if (!acceptedRoute(state, route)) return;
    engine::World world;
    BuiltRoute built = RouteBuilder::build(route, nullptr, quietBuild());
    WorldBuilder::build(route, built, nullptr);
    const engine::Spline& main = *built.network.track("Valley Main")->track;
    const float at = state.range(0) == 0 ? 200.0f : 6300.0f;
    engine::Object* eye = world.createObject("Camera");
    auto* camera = eye->addComponent<engine::Camera>();
    eye->transform.setPosition(main.pointAt(at - 36.0f) + glm::vec3(0.0f, 9.0f, 0.0f));
    eye->transform.lookAt(main.pointAt(at + 40.0f));
    const glm::vec2 screen(1280.0f, 720.0f);
    std::size_t items = 0, draws = 0;
    for (auto _ : state) {
        engine::RenderFrame frame = engine::RenderFrame::gather(world, screen);
        benchmark::DoNotOptimize(frame.items.data());
        items = frame.items.size();
        state.PauseTiming();
        const glm::mat4 viewProj = frame.views.front().projection * frame.views.front().view;
        draws = 0;
        for (const engine::RenderItem& item : frame.items)
            draws += !item.hasBounds || inView(viewProj, item.bounds);
        state.ResumeTiming();
    }
    (void)camera;
    state.SetLabel(state.range(0) == 0 ? "start station" : "open country");
    state.counters["items"] = static_cast<double>(items);
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_GatherValleyLine)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
