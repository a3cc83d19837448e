// Per-frame cost of the driving message cards: BM_MessageQueue runs whole world frames of a scene
// whose message panel shows three lasting cards with fifty slots waiting in its queue (the queue
// step refuses them while three show), reported as time per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/core/GameData.h"
#include "game/evaluation/MessageSystem.h"
#include "tests/support/Registries.h"

namespace {

void BM_MessageQueue(benchmark::State& state) {
    engine::World world;
    testsupport::resetAllRegistries();
    auto* scenario = world.createObject("GameData")->addComponent<GameData>();
    scenario->ClearData();
    Game::gameData = scenario;
    MessageSystem* panel = MessageSystem::buildPanel(world, world.createObject("GameScene"));
    panel->init();
    // Three cards that stay for the whole run.
    for (int slot : {2, 8, 9}) {
        panel->kind[static_cast<std::size_t>(slot)]->duration = 1000000;
        panel->messageQueue(slot);
    }
    world.runFrames(6);
    for (int i = 0; i < 50; ++i) panel->messageQueue(10 + i % 30);
    if (panel->activeCards.size() != 3 || panel->queue.size() != 50) {
        state.SkipWithError("the panel does not show three cards with fifty queued");
        return;
    }
    for (auto _ : state) world.runFrame();
    if (panel->activeCards.size() != 3 || panel->queue.size() != 50)
        state.SkipWithError("the queue moved while three cards showed");
    state.SetLabel("3 cards showing, 50 queued");
    testsupport::resetAllRegistries();
}
BENCHMARK(BM_MessageQueue)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
