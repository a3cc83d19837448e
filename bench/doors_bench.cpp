// Per-frame cost of the doors at a stop: BM_DoorMotion runs whole world frames of a six-coach train
// whose every door and step (four of each a coach, both sides) slides or folds, opening and then
// closing again as soon as the set has finished, reported as time per frame (median of the runs).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "game/cab/DoorScript.h"
#include "tests/support/Registries.h"

namespace {

void BM_DoorMotion(benchmark::State& state) {
    engine::World world;
    testsupport::resetAllRegistries();
    auto* doors = world.createObject("DoorScript")->addComponent<DoorScript>();
    doors->isDoor = true;
    for (int coach = 0; coach < 6; ++coach) {
        engine::Object* vehicle = world.createObject("Coach" + std::to_string(coach));
        for (int i = 0; i < 8; ++i) {
            engine::Object* o = world.createObject("Door" + std::to_string(i), vehicle);
            o->transform.localPosition = glm::vec3(i % 2 ? -1.47f : 1.47f, 1.0f, static_cast<float>(i));
            auto* d = o->addComponent<DoorType>();
            d->doorSide = i % 2 ? DoorType::Side::right : DoorType::Side::left;
            d->doorPosition = i % 4 < 2 ? DoorType::Position::front : DoorType::Position::back;
            d->doorCategory = i < 4 ? DoorType::Category::door : DoorType::Category::step;
            doors->activeDoorSide.emplace_back(d);
        }
    }
    world.runFrames(2);
    bool opening = true;
    doors->MainDoorState = DoorState::active;
    doors->OpenEveryDoor(doors->activeDoorSide);
    int sets = 0;
    for (auto _ : state) {
        world.runFrame();
        if (doors->MainDoorState != DoorState::active) {
            opening = !opening;
            for (const auto& d : doors->activeDoorSide)
                d->doorState = opening ? DoorState::close : DoorState::open;
            doors->MainDoorState = DoorState::active;
            opening ? doors->OpenEveryDoor(doors->activeDoorSide)
                    : doors->CloseEveryDoor(doors->activeDoorSide);
            ++sets;
        }
    }
    if (sets == 0 && state.iterations() > 200) state.SkipWithError("the doors never finished moving");
    state.SetLabel("6 coaches, 48 doors and steps moving");
    testsupport::resetAllRegistries();
}
BENCHMARK(BM_DoorMotion)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
