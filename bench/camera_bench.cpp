// The driving cameras in the program's own headless drive (route 1 from Aldenbrück, the built-in
// electric locomotive and coaches, every camera view owned), the train driven by its keys (the
// shared key driver) at line speed, between stops.
//
// BM_CameraFrame: whole frames of the drive with one view in use, by behaviour (follow: an exterior
// follow view; look: the Driver cab view with a left drag in progress through engine::Input and the
// cab shake on; orbit: an orbit view made here, since no built-in content carries one; signal: the
// Environment signal view while the train passes signals) and by category (the view each category
// shows first). The camera's own step (the selector and the main camera's behaviours the view
// switched on, and for the signal view the signal camera's pass every 0.5 s) is taken out of the
// world's frame and stepped by hand right after it, so that it is timed alone: counters frame_ns
// (the whole frame) and camera_ns (the camera's step) are medians over the frames of a repetition,
// and each case reports the median over 5 repetitions. The shake's movement and the routines stay
// in the world's frame. signal counts its passes, their median pass_ns and the jumps of the view to
// the next signal (each repetition waits, untimed, until a jump is near).
//
// BM_ChangeAngle: one view applied, in µs (manual time, one frame of the drive between
// applications, untimed): an angle-button press stepping through a category's angles, and the
// exterior arrows ] and [ moving the exterior view from vehicle to vehicle. Every application
// re-picks the coaches heard from the camera's place first (counter repick_us: that re-pick alone).
//
// Where the frame goes: the camera's step is 0.2 to 0.7 µs of it. The whole frame once rose from
// about 60 µs to 140-250 µs when every train got its sounds: the mixer mixed every playing source,
// silent or out of reach, sample by sample (about 80-95 µs a frame, now skipped), and the player's
// train walked all its vehicles' children for its wheel sets every frame (about 15-20 µs, now found
// once per make-up of the train). Now a frame is about 20 µs with the camera far from the trains'
// sounds (bird's-eye, signal view) or the sound paused, and about 40 µs with the sounds of the
// player's train near it (cab, passenger and exterior views).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/cab/PlayerTrainManager.h"
#include "game/core/Game.h"
#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/presentation/AngleClass.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/TextController.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainSoundManager.h"
#include "tests/support/KeyDriver.h"
#include "tests/support/ProgramDrive.h"

namespace {

using Clock = std::chrono::steady_clock;
using Behaviour = AngleSetup::Behaviour;

double nanos(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

struct Drive {
    testsupport::ProgramDrive program{false};
    engine::World& world = program.world;
    engine::Input& input = engine::Input::of(world);
    testsupport::KeyDriver driver{world};
    CameraController* cameras = nullptr;
    AngleClass* orbitView = nullptr;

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
        // An orbit view round the locomotive, as the set-up table rigs one.
        if (engine::Object* locomotive = vehicle(0)) {
            engine::Object* point = world.createObject("benchOrbit", locomotive);
            orbitView = point->addComponent<AngleClass>();
            orbitView->category = CameraCategory::Exterior;
            orbitView->angle = CameraPermitType::Orbit;
        }
    }

    engine::Object* vehicle(std::size_t i) const {
        const TrainData* train = Game::player ? Game::player->getComponent<TrainData>() : nullptr;
        if (!train || i >= train->TrainPattern.size() || !train->TrainPattern[i]) return nullptr;
        return &train->TrainPattern[i]->object();
    }

    // Keeps the train running, by its keys.
    void cruise() { driver.step(); }
    void frame() {
        cruise();
        world.runFrame();
    }

    // The next station's distance on the heads-up display, in track units.
    static float stationAhead() {
        const TextController* hud = TextController::current();
        const std::string text = hud ? hud->valueOf(TextTypes::upcomingStation) : std::string();
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        return text.empty() || end == text.c_str() ? 1e9f : v;
    }
    // Drives on (making any stop ahead) until the train runs at line speed with at least `clear`
    // units before the next station.
    bool clearRun(float clear) {
        return world.runUntil(
            [this, clear] {
                cruise();
                return PlayerTrainManager::speed > 30.0f && stationAhead() > clear;
            },
            60 * 60 * 6);
    }

    // Presses the category button (at least once) until `category` shows, applying its view.
    bool choose(CameraCategory category) {
        if (!cameras) return false;
        int presses = 0;
        do cameras->CategoryBtnFunc();
        while (cameras->currentCategory != category && ++presses < 6);
        world.runFrames(2);
        return cameras->currentCategory == category;
    }
    // Presses the angle button of the first view of `category` (of the locomotive, for Exterior)
    // that `wanted` accepts.
    AngleClass* press(CameraCategory category, const std::function<bool(const AngleClass&)>& wanted) {
        if (!choose(category)) return nullptr;
        const auto& list = cameras->anglesOf(category, cameras->currentExterior);
        for (std::size_t k = 0; k < list.size(); ++k)
            if (AngleClass* view = list[k].get(); view && wanted(*view)) {
                cameras->AngleCount[static_cast<std::size_t>(category)] = -1;
                cameras->AngleBtnFunc(static_cast<int>(k), static_cast<int>(k), view->Angle_id);
                world.runFrames(2);
                return cameras->appliedAngle() == view ? view : nullptr;
            }
        return nullptr;
    }
};

Drive& drive() {
    static auto d = std::make_unique<Drive>();
    return *d;
}

// The camera's own per-frame work, taken out of the world's frame while it lives and stepped by
// hand: the selector (its keys) and the main camera's behaviours that the view switched on, their
// updates and then their late updates, as the frame orders them.
class HandStep {
  public:
    explicit HandStep(CameraController& cameras) : cameras_(cameras), applied_(cameras.appliedAngle()) {
        take(&cameras);
        if (engine::Camera* camera = cameras.mainCamera.get()) {
            engine::Object& o = camera->object();
            for (engine::Component* c :
                 {static_cast<engine::Component*>(o.getComponent<engine::SmoothFollow>()),
                  static_cast<engine::Component*>(o.getComponent<engine::SmoothLookAt>()),
                  static_cast<engine::Component*>(o.getComponent<CamRotate>()),
                  static_cast<engine::Component*>(o.getComponent<MouseOrbit>()),
                  static_cast<engine::Component*>(o.getComponent<CameraShake>())})
                if (c && c->enabled()) take(c);
        }
    }
    ~HandStep() {
        // A view applied meanwhile has set the behaviours itself.
        const bool same = cameras_.appliedAngle() == applied_;
        for (engine::Component* c : parts_)
            if (same || c == &cameras_) c->setEnabled(true);
    }
    HandStep(const HandStep&) = delete;
    HandStep& operator=(const HandStep&) = delete;

    void step() {
        for (engine::Component* c : parts_) c->update();
        for (engine::Component* c : parts_) c->lateUpdate();
    }

  private:
    void take(engine::Component* c) {
        parts_.push_back(c);
        c->setEnabled(false);
    }
    CameraController& cameras_;
    AngleClass* applied_;
    std::vector<engine::Component*> parts_;
};

// A left drag in the driving area, in progress: the pointer circles round the screen's middle.
class Drag {
  public:
    explicit Drag(engine::Input& input) : input_(input) {
        input_.setPointer(at(0));
        input_.pointerDown(0);
    }
    ~Drag() { input_.pointerUp(0); }
    Drag(const Drag&) = delete;
    Drag& operator=(const Drag&) = delete;
    void move() { input_.setPointer(at(++step_)); }

  private:
    static glm::vec2 at(int step) {
        const float t = static_cast<float>(step);
        return {640.0f + 60.0f * std::sin(t * 0.05f), 360.0f + 30.0f * std::sin(t * 0.07f)};
    }
    engine::Input& input_;
    int step_ = 0;
};

// What a case adds to the frame loop: before the camera's step (input for the next frame) and
// within it (timed with it).
struct CaseHooks {
    std::function<void()> beforeCamera;
    std::function<void()> withCamera;
};

// The frames of one repetition: frame_ns and camera_ns, medians per frame.
void runFrames(benchmark::State& state, Drive& d, const CaseHooks& hooks) {
    std::vector<double> whole, camera;
    whole.reserve(static_cast<std::size_t>(state.max_iterations));
    camera.reserve(static_cast<std::size_t>(state.max_iterations));
    {
        HandStep hand(*d.cameras);
        for (auto _ : state) {
            d.cruise();
            const auto t0 = Clock::now();
            d.world.runFrame();
            if (hooks.beforeCamera) hooks.beforeCamera();
            const auto t1 = Clock::now();
            hand.step();
            if (hooks.withCamera) hooks.withCamera();
            const auto t2 = Clock::now();
            whole.push_back(nanos(t0, t2));
            camera.push_back(nanos(t1, t2));
        }
    }
    state.counters["frame_ns"] = median(whole);
    state.counters["camera_ns"] = median(camera);
    state.counters["speed"] = PlayerTrainManager::speed;
}

constexpr int kFrames = 300;
constexpr float kClear = 900.0f;  // track before the next station: the frames, the braking, a margin

void BM_CameraFrame_Follow(benchmark::State& state) {
    Drive& d = drive();
    d.clearRun(kClear);
    AngleClass* view = d.press(CameraCategory::Exterior, [](const AngleClass& a) {
        return AngleClass::setupFor(a.angle).behaviour == Behaviour::Follow;
    });
    engine::SmoothFollow* follow =
        d.cameras ? d.cameras->mainCamera->getComponent<engine::SmoothFollow>() : nullptr;
    if (!view || !follow || !follow->enabled()) {
        state.SkipWithError("no exterior follow view");
        return;
    }
    runFrames(state, d, {});
    state.SetLabel(std::string(engine::enumName(view->angle)));
}

void BM_CameraFrame_LookAround(benchmark::State& state) {
    Drive& d = drive();
    d.clearRun(kClear);
    AngleClass* view = d.press(CameraCategory::Driver, [](const AngleClass& a) {
        const AngleSetup s = AngleClass::setupFor(a.angle);
        return s.behaviour == Behaviour::LookAround && s.shake;
    });
    engine::Camera* camera = d.cameras ? d.cameras->mainCamera.get() : nullptr;
    auto* shake = camera ? camera->getComponent<CameraShake>() : nullptr;
    if (!view || !shake || !shake->running) {
        state.SkipWithError("no cab view with shake");
        return;
    }
    int turned = 0, frames = 0;
    glm::quat last = camera->transform().localRotation;
    {
        Drag drag(d.input);
        runFrames(state, d,
                  {.beforeCamera = [&] { drag.move(); },
                   .withCamera =
                       [&] {
                           ++frames;
                           if (camera->transform().localRotation != last) ++turned;
                           last = camera->transform().localRotation;
                       }});
    }
    if (turned < frames / 2) state.SkipWithError("the drag did not turn the cab view");
    state.counters["turned"] = frames ? static_cast<double>(turned) / frames : 0.0;
    state.counters["shake"] = shake->running ? 1.0 : 0.0;
    state.SetLabel(std::string(engine::enumName(view->angle)));
}

void BM_CameraFrame_Orbit(benchmark::State& state) {
    Drive& d = drive();
    d.clearRun(kClear);
    if (!d.orbitView || !d.choose(CameraCategory::Exterior)) {
        state.SkipWithError("no orbit view");
        return;
    }
    d.orbitView->ChangeAngle(-1);
    d.world.runFrames(2);
    engine::Camera* camera = d.cameras->mainCamera.get();
    auto* orbit = camera->getComponent<MouseOrbit>();
    if (!orbit || !orbit->enabled()) {
        state.SkipWithError("the orbit view did not rig the camera");
        return;
    }
    const float yaw = orbit->x;
    {
        Drag drag(d.input);
        runFrames(state, d, {.beforeCamera = [&] { drag.move(); }, .withCamera = {}});
    }
    if (orbit->x == yaw) state.SkipWithError("the drag did not turn the orbit");
    state.SetLabel("Orbit");
}

// The signal camera's state: how far the train is from the signal the view hangs at and from the
// next one; the view jumps once the next is at least as near.
float jumpGap(const CameraController& cameras) {
    const auto* train = Game::player ? Game::player->getComponent<TrainController>() : nullptr;
    const TrackItem* prev = CameraController::prevSignal.get();
    const TrackItem* next = CameraController::currentSignal.get();
    if (!train || !prev || !next || cameras.assign != CameraController::SignalAssign::NextSignalFound)
        return -1.0f;
    return std::fabs(train->current_position - next->track_position) -
           std::fabs(train->current_position - prev->track_position);
}

void BM_CameraFrame_Signal(benchmark::State& state) {
    Drive& d = drive();
    auto signalView = [&d] {
        return d.press(CameraCategory::Environment,
                       [](const AngleClass& a) { return a.angle == CameraPermitType::Signal; });
    };
    // Untimed: on until the view's jump to the next signal comes within the repetition's frames.
    const auto* train = Game::player ? Game::player->getComponent<TrainController>() : nullptr;
    AngleClass* view = signalView();
    for (int i = 0; view && train && i < 60 * 60 * 10; ++i) {
        const float before = train->current_position;
        d.frame();
        if (d.cameras->appliedAngle() != view && PlayerTrainManager::speed > 30.0f)
            signalView();  // after a stop
        const float rate = std::fabs(train->current_position - before);
        const float gap = jumpGap(*d.cameras);
        if (gap > 0.0f && gap < 2.0f * rate * kFrames / 3.0f && Drive::stationAhead() > kClear / 2) break;
    }
    if (!view || d.cameras->appliedAngle() != view || !d.cameras->signalRoutineRuns) {
        state.SkipWithError("no signal view");
        return;
    }
    // The signal routine's pass every 0.5 s, taken by hand so that it is timed alone.
    d.cameras->stopRoutine(d.cameras->signalCamRoutine);
    d.cameras->signalRoutineRuns = false;
    std::vector<double> passes;
    int frame = 0, jumps = 0;
    const engine::Object* at = view->object().parent();
    runFrames(state, d, {.beforeCamera = {}, .withCamera = [&] {
                             if (++frame % 30 != 0) return;
                             const auto t0 = Clock::now();
                             d.cameras->signalPass();
                             passes.push_back(nanos(t0, Clock::now()));
                             if (view->object().parent() != at) ++jumps;
                             at = view->object().parent();
                         }});
    state.counters["passes"] = static_cast<double>(passes.size());
    state.counters["pass_ns"] = median(passes);
    state.counters["jumps"] = jumps;
    state.SetLabel("Signal");
}

void BM_CameraFrame(benchmark::State& state) {
    Drive& d = drive();
    const auto category = static_cast<CameraCategory>(state.range(0));
    d.clearRun(kClear);
    if (!d.choose(category)) {
        state.SkipWithError("the category has no views");
        return;
    }
    runFrames(state, d, {});
    state.SetLabel(std::string(engine::enumName(category)));
}

void framesCase(benchmark::internal::Benchmark* b) {
    b->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

// The coaches heard from the camera's place, re-picked alone.
double repickMicros() {
    engine::Object* locomotive = drive().vehicle(0);
    engine::Object* sounds = locomotive ? locomotive->child("trainsoundmanager") : nullptr;
    auto* manager = sounds ? sounds->getComponent<TrainSoundManager>() : nullptr;
    if (!manager) return 0.0;
    constexpr int kTimes = 200;
    const auto t0 = Clock::now();
    for (int i = 0; i < kTimes; ++i) manager->findNearbyObject();
    return nanos(t0, Clock::now()) / 1000.0 / kTimes;
}

// Times each application, with a frame of the drive after it.
void timeApplications(benchmark::State& state, Drive& d, const std::function<void()>& apply) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        apply();
        state.SetIterationTime(nanos(t0, Clock::now()) * 1e-9);
        d.frame();
    }
    state.counters["repick_us"] = repickMicros();
}

void BM_ChangeAngle(benchmark::State& state) {
    Drive& d = drive();
    const auto category = static_cast<CameraCategory>(state.range(0));
    if (!d.choose(category)) {
        state.SkipWithError("the category has no views");
        return;
    }
    const int count = static_cast<int>(d.cameras->anglesOf(category, d.cameras->currentExterior).size());
    int k = 0;
    timeApplications(state, d, [&] {
        const auto& list = d.cameras->anglesOf(category, d.cameras->currentExterior);
        if (list.empty()) return;
        k = (k + 1) % static_cast<int>(list.size());
        const AngleClass* view = list[static_cast<std::size_t>(k)].get();
        // A category of one angle applies it again.
        d.cameras->AngleCount[static_cast<std::size_t>(category)] = -1;
        d.cameras->AngleBtnFunc(k, k, view ? view->Angle_id : 0);
    });
    state.counters["angles"] = count;
    state.SetLabel(std::string(engine::enumName(category)));
}

// The exterior arrows: ] to the last vehicle, then [ back to the locomotive, and again.
void BM_ChangeAngle_Arrows(benchmark::State& state) {
    Drive& d = drive();
    if (!d.choose(CameraCategory::Exterior) || !d.cameras->camNext_btn || !d.cameras->camPrev_btn) {
        state.SkipWithError("no exterior arrows");
        return;
    }
    const int vehicles = static_cast<int>(d.cameras->anglesExterior.size());
    bool forward = true;
    int moves = 0;
    timeApplications(state, d, [&] {
        if (d.cameras->currentExterior >= vehicles - 1) forward = false;
        if (d.cameras->currentExterior <= 0) forward = true;
        const int before = d.cameras->currentExterior;
        (forward ? d.cameras->camNext_btn : d.cameras->camPrev_btn)->click();
        if (d.cameras->currentExterior != before) ++moves;
    });
    if (moves == 0) state.SkipWithError("the arrows moved no view");
    state.counters["vehicles"] = vehicles;
    state.SetLabel("Exterior arrows");
}

void applicationCase(benchmark::internal::Benchmark* b) {
    b->Iterations(200)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
        benchmark::kMicrosecond);
}

// By behaviour first, while the route still has its long legs ahead.
BENCHMARK(BM_CameraFrame_Signal)->Apply(framesCase);
BENCHMARK(BM_CameraFrame_Follow)->Apply(framesCase);
BENCHMARK(BM_CameraFrame_LookAround)->Apply(framesCase);
BENCHMARK(BM_CameraFrame_Orbit)->Apply(framesCase);
BENCHMARK(BM_CameraFrame)->ArgName("category")->DenseRange(0, 3)->Apply(framesCase);
BENCHMARK(BM_ChangeAngle)->ArgName("category")->DenseRange(0, 3)->Apply(applicationCase);
BENCHMARK(BM_ChangeAngle_Arrows)->Apply(applicationCase);

}  // namespace

BENCHMARK_MAIN();
