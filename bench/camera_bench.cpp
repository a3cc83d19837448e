// The driving cameras in the program's own headless drive (route 1, Aldenbrück to Hohenfeld, the
// built-in electric locomotive and coaches, every camera view owned), the train driven by its keys
// (the shared key driver) at up to 50 km/h. BM_CameraFrame: a whole frame of the drive with the view of each
// category in use (Driver, Passenger, Exterior, Environment: the bird's-eye view), so the camera's own share
// shows as the difference; the counter camera_us is the camera selector's own step (keys, category and angle
// buttons) and the applied view's behaviours (look-around, orbit, shake) stepped alone. BM_ChangeAngle:
// one angle-button press, stepping through the angles of a category.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/cab/DrivingController.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/presentation/AngleClass.h"
#include "game/presentation/CameraController.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

namespace {

struct Drive {
    testsupport::ProgramDrive program{false};
    engine::World& world = program.world;
    testsupport::KeyDriver driver{world};
    CameraController* cameras = nullptr;

    Drive() {
        engine::log::setEcho(false);
        // The key driver works the doors at the start platform and the levers, up to speed.
        world.runUntil(
            [this] {
                driver.step();
                return PlayerTrainManager::speed > 38.0f;
            },
            60 * 60 * 5);
        if (PermitController* permits = MainController::permitController.get())
            for (Permit* p : permits->getPermitsByCategory(PermitCategory::Camera))
                p->state = PermitState::purchased;
        cameras = CameraController::current();
    }

    // Presses the category button until `category` shows; false when it never does.
    bool choose(CameraCategory category) {
        if (!cameras) return false;
        for (int i = 0; i < 6 && cameras->currentCategory != category; ++i) cameras->CategoryBtnFunc();
        world.runFrames(2);
        return cameras->currentCategory == category;
    }
    // Keeps the train running, by its keys.
    void cruise() { driver.step(); }
};

Drive& drive() {
    static auto d = std::make_unique<Drive>();
    return *d;
}

// The camera's own step: the selector and the applied view's behaviours.
double cameraStepMicros(CameraController& cameras) {
    std::vector<engine::Component*> parts{&cameras};
    if (AngleClass* view = cameras.appliedAngle())
        for (const auto& c : view->object().components()) parts.push_back(c.get());
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kSteps = 1000;
    for (int i = 0; i < kSteps; ++i)
        for (engine::Component* c : parts)
            if (c->enabled()) c->update();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / kSteps;
}

void BM_CameraFrame(benchmark::State& state) {
    Drive& d = drive();
    const auto category = static_cast<CameraCategory>(state.range(0));
    if (!d.choose(category)) {
        state.SkipWithError("the category has no views");
        return;
    }
    for (auto _ : state) {
        d.cruise();
        d.world.runFrame();
    }
    state.counters["camera_us"] = cameraStepMicros(*d.cameras);
    state.counters["speed"] = PlayerTrainManager::speed;
    state.SetLabel(std::string(engine::enumName(category)));
}
BENCHMARK(BM_CameraFrame)
    ->ArgName("category")
    ->DenseRange(0, 3)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

void BM_ChangeAngle(benchmark::State& state) {
    Drive& d = drive();
    const auto category = static_cast<CameraCategory>(state.range(0));
    if (!d.choose(category)) {
        state.SkipWithError("the category has no views");
        return;
    }
    const auto& list = d.cameras->anglesOf(category, d.cameras->currentExterior);
    const int count = static_cast<int>(list.size());
    int k = 0;
    for (auto _ : state) {
        k = (k + 1) % count;
        const AngleClass* view = list[static_cast<std::size_t>(k)].get();
        // A category of one angle applies it again.
        d.cameras->AngleCount[static_cast<std::size_t>(category)] = -1;
        d.cameras->AngleBtnFunc(k, k, view ? view->Angle_id : 0);
    }
    state.counters["angles"] = count;
    state.SetLabel(std::string(engine::enumName(category)));
    d.world.runFrames(2);
}
BENCHMARK(BM_ChangeAngle)->ArgName("category")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
