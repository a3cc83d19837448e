// Per-frame cost of the waiting-train overlay while the player stands at a red signal with a
// computer train holding the block: BM_WaitAtRed waits 1, 5 or 10 minutes of game time (the path
// watch, a second watch from a station stop and the red-signal watch all running, so every poll
// asks for a card routine), then times whole world frames; `routines` is the number of live
// routines then, which stays flat however long the wait.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "game/presentation/RenderCamController.h"
#include "game/track/SignalController.h"
#include "game/track/TrackItem.h"
#include "game/trains/AITrainManager.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainPathFinder.h"

namespace {

void BM_WaitAtRed(benchmark::State& state) {
    engine::World world;
    RenderCamController* overlay = RenderCamController::build(nullptr, 4);
    overlay->playerPathStatus = [] { return 1; };
    overlay->signalDistance = [] { return 40.0f; };
    overlay->doorTaskHandled = [] { return true; };
    overlay->Inititalize();
    engine::Object* point = world.createObject("player");
    auto* player = point->addComponent<TrainController>();
    auto* planner = point->addComponent<TrainPathFinder>();
    engine::Object* s = world.createObject("Signal001");
    s->addComponent<TrackItem>()->trackItemType = TrackItemType::Signal;
    auto* signal = s->addComponent<SignalController>();
    engine::Object* ahead = world.createObject("ai1");
    ahead->addComponent<AITrainManager>()->trainRealName = "Rhein Express";
    planner->dependantTrain = ahead->addComponent<TrainController>();
    world.runFrames(2);
    signal->actualState = SignalState::Red;
    player->track_item[static_cast<std::size_t>(TrackItemType::Signal)] = s->getComponent<TrackItem>();
    overlay->RenderCamNoPathFunc(planner);
    overlay->RenderCamNoPathFunc(planner);
    overlay->SignalRendercamConditionFunc(planner, s->getComponent<TrackItem>());
    world.runFrames(static_cast<int>(state.range(0)) * 60 * 60);
    for (auto _ : state) world.runFrame();
    state.counters["routines"] = static_cast<double>(world.runningRoutineCount());
    state.counters["card_routines"] = static_cast<double>(overlay->cardRoutines());
    state.counters["open"] = overlay->isRenderCamActive ? 1.0 : 0.0;
}
BENCHMARK(BM_WaitAtRed)->Arg(1)->Arg(5)->Arg(10)->ArgName("minutes")->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
