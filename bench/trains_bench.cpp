// Per-frame cost of moving trains: 1, 10 and 50 trains of a locomotive and eight coaches on a
// generated network whose main tracks carry 1,000 items each, reported as time per train per frame.
// BM_MoveTrains times what a frame does for the trains (each driver's step of its locomotive and
// coach points, with the track registry updates, then the placing of every vehicle body);
// BM_WholeFrame the whole world frame, most of which is the engine visiting the network's components.
// BM_SoundFrame times a frame of the player's train and 20 computer trains near the main camera, the
// same world with its sound on and off; BM_SoundStep the sound's own step alone, with a device that
// takes the mix (device:1) and without one, as headless runs are (device:0: the sources only move on).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/cab/PauseHook.h"
#include "game/cab/PlayerWheelHook.h"
#include "game/evaluation/TripEndHook.h"
#include "game/presentation/TrainSoundHook.h"
#include "game/track/PathFinder.h"
#include "game/track/RouteBuilder.h"
#include "game/track/RouteDescription.h"
#include "game/track/TrackChangeTechController.h"
#include "game/track/TrackManager.h"
#include "game/trains/CompartmentData.h"
#include "game/trains/CompartmentSoundManager.h"
#include "game/trains/PhysicalPosition.h"
#include "game/trains/SoundData.h"
#include "game/trains/TrainConfigurationData.h"
#include "game/trains/TrainController.h"
#include "game/trains/TrainData.h"
#include "game/trains/TrainLength.h"
#include "game/trains/TrainManager.h"
#include "game/trains/TrainPlanner.h"
#include "game/trains/TrainSoundManager.h"
#include "tests/support/Registries.h"
#include "tests/support/TrainStock.h"

namespace {

constexpr int kItemsPerTrack = 1000;
constexpr int kTrainsPerTrack = 5;
constexpr float kTrackLength = 60000.0f;

constexpr float kDriverSpeed = 25.0f;

// Each train's driver moves it a frame at a fixed speed.
using BenchDriver = testsupport::FixedSpeedDriver;

// Parallel straight tracks, each with kTrainsPerTrack platforms near its start and signals and
// speed-limit boards up to kItemsPerTrack items.
RouteDescription generatedNetwork(int tracks) {
    RouteDescription route;
    route.id = 999;
    route.name = "Generated";
    route.stations.push_back({1, "Origin"});
    for (int t = 0; t < tracks; ++t) {
        RouteTrack track;
        track.name = "Track" + std::to_string(t);
        float x = 6.0f * static_cast<float>(t);
        track.points = {{x, 0, 0}, {x, 0, kTrackLength}};
        route.tracks.push_back(track);
        for (int p = 0; p < kTrainsPerTrack; ++p) {
            RoutePlatform platform;
            platform.station = 1;
            platform.platform = t * kTrainsPerTrack + p + 1;
            platform.track = track.name;
            float at = 400.0f + 400.0f * static_cast<float>(p);
            platform.stops.push_back(
                {track.name + " B" + std::to_string(p), {at - 150.0f, false}, Direction::backward});
            platform.stops.push_back(
                {track.name + " F" + std::to_string(p), {at, false}, Direction::forward});
            route.platforms.push_back(platform);
        }
        const int fixed = kItemsPerTrack - 2 * kTrainsPerTrack;
        const float spacing = (kTrackLength - 2500.0f) / static_cast<float>(fixed);
        for (int i = 0; i < fixed; ++i) {
            float at = 2400.0f + spacing * static_cast<float>(i);
            std::string name = track.name + "/" + std::to_string(i);
            if (i % 2 == 0)
                route.signals.push_back({"S" + name, track.name, {at, false}, Direction::forward});
            else
                route.boards.push_back({"B" + name, track.name, {at, false}, {120, 120}});
        }
    }
    return route;
}

engine::Object* vehicle(const std::string& name, float length, CoachModel kind, engine::Object* parent) {
    engine::Object* v = engine::createObject(name, parent);
    auto* l = v->addComponent<TrainLength>();
    l->length = length;
    l->CoachType = kind;
    v->addComponent<CompartmentData>();
    return v;
}

struct Scene {
    engine::World world;
    std::vector<BenchDriver*> drivers;
    std::vector<PhysicalPosition*> bodies;

    Scene(int trains, bool active) {
        testsupport::resetAllRegistries();
        const int tracks = (trains + kTrainsPerTrack - 1) / kTrainsPerTrack;
        BuiltRoute built = RouteBuilder::build(generatedNetwork(tracks));
        auto* registry = engine::createObject("TrackManager")->addComponent<TrackManager>();
        auto* finder = engine::createObject("PathFinder")->addComponent<PathFinder>();
        RouteBuilder::connect(built.network, registry, *finder);
        TrackChangeTechController::trackManager.reset(registry);
        auto* builder = engine::createObject("TrainManager")->addComponent<TrainManager>();

        for (int n = 0; n < trains; ++n) {
            int t = n / kTrainsPerTrack;
            int p = n % kTrainsPerTrack;
            std::string stopName = "Track" + std::to_string(t) + " F" + std::to_string(p);
            TrackItem* stop = built.network.stop(stopName)->trackItem();
            engine::Object* loco = vehicle("Loco", 20.0f, CoachModel::Engine, nullptr);
            engine::Object* set = engine::createObject("CoachSet");
            set->addComponent<TrainConfigurationData>()->percentage = {100};
            vehicle("Coach", 18.0f, CoachModel::Passenger, set);
            engine::Object* returned = nullptr;
            auto s = builder->EnginePointReturnEvent.subscribe([&](engine::Object* o) { returned = o; });
            builder->startRoutine(builder->varnelTrainGeneratingOnepoint(
                stop, 8, engine::createObject("train" + std::to_string(n)), loco, set, nullptr, nullptr,
                false, false));
            world.runUntil([&] { return returned != nullptr; }, 5);
            builder->EnginePointReturnEvent.unsubscribe(s);
            auto* d = engine::createObject("driver" + std::to_string(n))->addComponent<BenchDriver>();
            d->train.reset(returned->getComponent<TrainController>());
            d->speed = kDriverSpeed;
            d->active = active;
            drivers.push_back(d);
        }
        world.runFrames(5);
        bodies = collectBodies();
    }
    std::vector<PhysicalPosition*> collectBodies() const {
        std::vector<PhysicalPosition*> out;
        for (engine::Object* root : world.rootObjects())
            for (PhysicalPosition* body : root->getComponentsInChildren<PhysicalPosition>())
                out.push_back(body);
        return out;
    }
    // What a frame does for the trains: the drivers' steps, then the bodies' placing.
    void moveTrains() {
        for (BenchDriver* d : drivers) d->update();
        for (PhysicalPosition* body : bodies) body->lateUpdate();
    }
    ~Scene() { testsupport::resetAllRegistries(); }
};

void report(benchmark::State& state, int trains) {
    state.SetItemsProcessed(state.iterations() * trains);
    state.counters["per_train_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * trains,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MoveTrains(benchmark::State& state) {
    const int trains = static_cast<int>(state.range(0));
    engine::log::setEcho(false);
    auto scene = std::make_unique<Scene>(trains, state.range(1) != 0);
    for (auto _ : state) scene->moveTrains();
    report(state, trains);
}
BENCHMARK(BM_MoveTrains)
    ->ArgNames({"trains", "active"})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    const int trains = static_cast<int>(state.range(0));
    engine::log::setEcho(false);
    auto scene = std::make_unique<Scene>(trains, true);
    for (auto _ : state) scene->world.runFrame();
    report(state, trains);
}
BENCHMARK(BM_WholeFrame)->ArgName("trains")->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// The player's train and 20 computer-driven trains with every train's sound set up, the main camera
// (with the ears) beside the player's train: every train is near, every coach a candidate.
struct SoundScene {
    static constexpr int kTrains = 21;
    std::unique_ptr<Scene> scene;
    engine::Object* camera = nullptr;
    const engine::Object* player = nullptr;
    std::vector<TrainSoundManager*> trainSounds;
    std::vector<CompartmentSoundManager*> coachSounds;

    SoundScene() {
        engine::log::setEcho(false);
        scene = std::make_unique<Scene>(kTrains, true);
        camera = engine::createObject("Main Camera");
        camera->addComponent<engine::AudioListener>();
        TrainSoundHook::mainCamera = [this] { return camera; };
        for (std::size_t i = 0; i < scene->drivers.size(); ++i) {
            TrainController* train = scene->drivers[i]->train.get();
            if (!train) continue;
            train->isPlayer = i == 0;
            const TrainData* data = train->getComponent<TrainData>();
            if (!data || data->TrainPattern.empty() || !data->TrainPattern[0]) continue;
            const SoundData* holder = data->TrainPattern[0]->object().getComponent<SoundData>();
            if (!holder || !holder->TrainSound) continue;
            TrainSoundManager::initTrain(holder->TrainSound.get(), *data);
            trainSounds.push_back(holder->TrainSound.get());
            for (const auto& vehicle : data->TrainPattern)
                if (const SoundData* s = vehicle ? vehicle->object().getComponent<SoundData>() : nullptr)
                    if (s->CompartmentSound) coachSounds.push_back(s->CompartmentSound.get());
        }
        player = scene->drivers.front()->train ? &scene->drivers.front()->train->object() : nullptr;
        follow();
        scene->world.runFrames(30);
    }
    ~SoundScene() { TrainSoundHook::reset(); }

    // The camera keeps beside the player's train as the trains run.
    void follow() {
        if (player)
            camera->transform.setPosition(player->transform.position() + glm::vec3(12.0f, 3.0f, 0.0f));
    }
    // Every train's sound objects off, as a far computer train's are, or on again.
    void setSound(bool on) {
        for (TrainSoundManager* t : trainSounds) {
            if (!on) t->stopAllRoutines();
            t->object().setActive(on);
        }
        for (CompartmentSoundManager* c : coachSounds) c->object().setActive(on);
    }
    // The sound's own step of a frame: each train and coach sound's update, then the mixer's share.
    void soundStep() {
        for (TrainSoundManager* t : trainSounds) t->update();
        for (CompartmentSoundManager* c : coachSounds)
            if (c->isActiveAndEnabled()) c->update();
        engine::AudioSystem::of(scene->world).step(scene->world, 1.0 / 60.0);
    }
};

void perFrame(benchmark::State& state) {
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Whole world frames, the sound on (1) or off (0) in the same world: the difference is the sound's
// share of a frame.
void BM_SoundFrame(benchmark::State& state) {
    SoundScene s;
    s.setSound(state.range(0) != 0);
    s.scene->world.runFrames(30);
    for (auto _ : state) {
        s.follow();
        s.scene->world.runFrame();
    }
    perFrame(state);
    state.counters["sources"] = static_cast<double>(engine::AudioSystem::of(s.scene->world).sources().size());
}
BENCHMARK(BM_SoundFrame)->ArgName("sound")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Only the sound's step, the world's frame run untimed between steps.
void BM_SoundStep(benchmark::State& state) {
    SoundScene s;
    engine::AudioSystem& audio = engine::AudioSystem::of(s.scene->world);
    audio.setDeviceAttached(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        s.follow();
        s.scene->world.runFrame();
        audio.takeOutput();
        state.ResumeTiming();
        s.soundStep();
    }
    perFrame(state);
    int active = 0;
    for (const TrainSoundManager* t : s.trainSounds) active += t->activeCoaches();
    state.counters["active_coaches"] = active;
}
BENCHMARK(BM_SoundStep)->ArgName("device")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
