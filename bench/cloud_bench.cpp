// The cloud pass over the saved records of the program's own menus (the sample world's permits, a
// generated career list, a profile with some driving): each record encoded as its cloud text,
// decoded and merged into the record in memory (which is written to its file first), and the
// whole pass on the game-services stand-in, its answers at the end of the menus' frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/services/GameServices.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/GooglePlayService.h"
#include "game/core/MainController.h"
#include "game/core/PlayerData.h"
#include "game/core/StoredPermitData.h"
#include "tests/app/MenuProgram.h"

namespace {

constexpr const char* kRecords[] = {"PlayerData", "PermitData", "CareerData"};
constexpr SaveGameEnum kRecordKinds[] = {SaveGameEnum::PlayerData, SaveGameEnum::PermitData,
                                         SaveGameEnum::CareerData};

struct CloudMenus {
    testsupport::TempFolder data;
    std::unique_ptr<MenuProgram> program = std::make_unique<MenuProgram>(data);
    bool ready = false;

    CloudMenus() {
        if (!program->bootToMainMenu()) return;
        // The main menu's sign-in and its first pass fill the cloud.
        ready = program->world->runUntil(
            [] {
                auto s = engine::GameServices::current().storedSnapshot("CareerData");
                return s && s->progressValue == 1;
            },
            120);
        if (PlayerData* p = MainController::playerdata.get()) {
            p->playerXp = 120;
            p->milesDriven = 48200;
            for (int i = 0; i < 12; ++i) p->train.push_back({i, i + 1});
            for (int i = 0; i < 20; ++i) p->city.push_back({i, 2 * i});
        }
    }
};

}  // namespace

// Encode and decode alone: each record's cloud text and the record read back from it (no merge, no
// file).
static void BM_CloudRecordCodec(benchmark::State& state) {
    CloudMenus menus;
    if (!menus.ready) {
        state.SkipWithError("the menus did not sign in");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string profile = GooglePlayService::SaveDataString(SaveGameEnum::PlayerData);
        const std::string permits = GooglePlayService::SaveDataString(SaveGameEnum::PermitData);
        const std::string career = GooglePlayService::SaveDataString(SaveGameEnum::CareerData);
        benchmark::DoNotOptimize(SerializationCorvantis::DeSerialize<PlayerData>(profile));
        benchmark::DoNotOptimize(SerializationCorvantis::DeSerialize<StoredPermitData>(permits));
        benchmark::DoNotOptimize(SerializationCorvantis::DeSerialize<CareerSimulationData>(career));
        bytes += profile.size() + permits.size() + career.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_CloudRecordCodec)->Unit(benchmark::kMicrosecond);

// Encode, decode and merge of the three records, as one pass does them (the local copies win, so
// each is written to its file); signed out, so that no upload is queued.
static void BM_CloudMerge(benchmark::State& state) {
    CloudMenus menus;
    if (!menus.ready) {
        state.SkipWithError("the menus did not sign in");
        return;
    }
    engine::GameServices::current().setSignedIn(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string text = GooglePlayService::SaveDataString(kRecordKinds[i]);
            bytes += text.size();
            GooglePlayService::LoadSaveData(kRecords[i], text);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
// The merge writes each winning record to its file (an atomic write with its sync): the real time
// is mostly the disk's.
BENCHMARK(BM_CloudMerge)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole pass on the stand-in: five snapshots opened, three merged and uploaded, over the
// three frames its answers take (the menus' idle frames are included).
static void BM_CloudPass(benchmark::State& state) {
    CloudMenus menus;
    if (!menus.ready) {
        state.SkipWithError("the menus did not sign in");
        return;
    }
    for (auto _ : state) {
        GooglePlayService::LoadGame();
        menus.program->frames(3);
    }
}
BENCHMARK(BM_CloudPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The menus' three idle frames alone, to read BM_CloudPass against.
static void BM_MenuFramesAlone(benchmark::State& state) {
    CloudMenus menus;
    if (!menus.ready) {
        state.SkipWithError("the menus did not sign in");
        return;
    }
    for (auto _ : state) menus.program->frames(3);
}
BENCHMARK(BM_MenuFramesAlone)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
