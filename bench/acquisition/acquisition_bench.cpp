// Processor time of one whole acquisition of the demo broadcast (virtual clock, so the waits
// for pages and the pauses cost only the polling): receptions, parse, merge and save.
#include <benchmark/benchmark.h>

#include "demo_acquisition.h"
#include "quotes/acquisition/dialogs/acquisition_dialog.h"

namespace {

void wholeAcquisition(benchmark::State& state) {
    int securities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string drive = demoacquisition::prepareDrive();
        demoacquisition::installDemoCard();
        state.ResumeTiming();
        const int result = demoacquisition::runAcquisition(
            [&](AcquisitionDialog& dialog, int) { securities = int(dialog.merge.working->perSecurity.size()); });
        state.PauseTiming();
        if (result != 1) state.SkipWithError("the acquisition did not end with 1");
        demoacquisition::removeCard();
        demoacquisition::removeDrive(drive);
        state.ResumeTiming();
    }
    state.counters["securities"] = securities;
}
BENCHMARK(wholeAcquisition)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
