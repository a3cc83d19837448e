// The scenery-zone watch: with 0, 50 and 500 zone boxes, how many frames pass from the camera's
// move into the last box until the change is announced (each box that does not hold the camera
// costs the watch a frame), and what a frame of the watch costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/presentation/BoundsController.h"
#include "tests/support/Registries.h"

namespace {

struct ZoneScene {
    engine::World world;
    engine::Object* camera = engine::createObject("Main Camera");
    BoundsController* watch = engine::createObject("Zones")->addComponent<BoundsController>();
    int announcements = 0;

    explicit ZoneScene(int boxes) {
        testsupport::resetAllRegistries();
        // Boxes 20 units apart along x; the camera starts far from all of them.
        for (int i = 0; i < boxes; ++i) {
            engine::Object* o = engine::createObject("Zone");
            o->transform.setPosition({20.0f * static_cast<float>(i), 0.0f, 0.0f});
            o->addComponent<engine::BoxCollider>()->size = glm::vec3(10.0f);
            Bound* b = o->addComponent<Bound>();
            b->state = i % 2 ? boundState::tunnel : boundState::bridge;
            watch->bounds.emplace_back(b);
        }
        camera->transform.setPosition({0.0f, 0.0f, -1000.0f});
        BoundsController::StateEvent.subscribe([this](boundState) { ++announcements; });
        watch->Initialize(camera);
        world.runFrames(boxes + 10);
    }
    ~ZoneScene() { testsupport::resetAllRegistries(); }
};

void BM_ZoneWatch(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    engine::log::setEcho(false);
    auto scene = std::make_unique<ZoneScene>(boxes);
    long long frames = 0, changes = 0;
    bool inside = false;
    for (auto _ : state) {
        // Into the last box (or, with none, anywhere), then out again: one change each way.
        inside = !inside;
        scene->camera->transform.setPosition(
            inside && boxes > 0 ? glm::vec3(20.0f * static_cast<float>(boxes - 1), 0.0f, 0.0f)
                                : glm::vec3(0.0f, 0.0f, -1000.0f));
        const int before = scene->announcements;
        for (int f = 0; f < 4 * boxes + 10 && scene->announcements == before; ++f) {
            scene->world.runFrame();
            ++frames;
        }
        if (scene->announcements != before) ++changes;
    }
    state.counters["frames_per_change"] = changes ? static_cast<double>(frames) / changes : 0.0;
    state.counters["changes"] = static_cast<double>(changes);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ZoneWatch)->ArgName("boxes")->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
