// The permit shop's category switch in the program's own menus, for the largest category of the
// sample permits: the grid rebuilt from the template with every button's status mark, the selection
// and the permit card drawn for the remembered permit. The destroyed buttons of the previous grid
// are reaped by a frame outside the timing.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>

#include "game/core/MainController.h"
#include "game/core/PermitController.h"
#include "game/menus/PermitScreenController.h"
#include "tests/app/MenuProgram.h"
#include "tests/support/TempFolder.h"

static void BM_PermitCategorySwitch(benchmark::State& state) {
    testsupport::TempFolder data;
    MenuProgram program(data);
    if (!program.bootToMainMenu()) {
        state.SkipWithError("the menus did not open");
        return;
    }
    program.click({"PermitButton"});
    PermitScreenController* shop = PermitScreenController::current();
    if (!shop || program.ui()._currentScreenNames != ScreenNames::permit) {
        state.SkipWithError("the permit shop did not open");
        return;
    }
    std::map<PermitCategory, std::size_t> sizes;
    for (const Permit* p : MainController::permitController->permits) ++sizes[p->permitCategory];
    PermitCategory largest = PermitCategory::Feature;
    for (const auto& [category, n] : sizes)
        if (n > sizes[largest]) largest = category;
    for (auto _ : state) {
        shop->ChangePermitCategory(static_cast<int>(largest));
        benchmark::DoNotOptimize(shop->permitButtons.data());
        state.PauseTiming();
        program.frames(1);
        state.ResumeTiming();
    }
    state.counters["buttons"] = static_cast<double>(shop->permitButtons.size());
}
BENCHMARK(BM_PermitCategorySwitch)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
