// What the equity bands and the original-order replay cost a run of 10,000 trials x 1,000
// positions, side by side with the same run without them, for the cheapest sizing model and
// an equity-dependent one, on the serial loop and on every core. Goal: at most 50 % more time
// and at most 100 MB more memory.
// The peak resident size is the process's so far: the runs without bands are registered
// first, so their figure is the baseline the runs with bands add to.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "BenchPositions.h"
#include "engine/SimulationRun.h"

namespace {
double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_Run10000x1000(benchmark::State& state) {
    const bool bands = state.range(0) != 0;
    const qint32 model = static_cast<qint32>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    const TPreparedPositions prepared = benchPreparedPositions();
    TRunRequest r;
    r.trials = 10000;
    r.positionsPerTrial = 1000;
    r.startingCapital = 100000;
    r.minimumCapital = 0;
    r.sizing.Model = model;
    r.sizing.FixedContracts = 1;
    r.sizing.PercentRiskMargin = 5000;
    r.sizing.PercentRiskWorstLoss = 500;
    r.sizing.PercentRiskRiskFraction = 0.1;
    r.sizing.PercentRiskMaxContracts = 100;
    r.equityBands = bands;
    r.threads = threads;
    r.useFixedSeed = true;
    r.seedValue = 1;
    for (auto _ : state) {
        const TRunOutcome out = TSimulationRun::runPrepared(r, prepared);
        if (out.status != TRunOutcome::Status::Done || out.bands.has_value() != bands) {
            state.SkipWithError("the run did not go through");
            break;
        }
        benchmark::DoNotOptimize(out.columns[0].data());
    }
    state.counters["peak_rss_MB"] = peakResidentMB();
    state.SetLabel(std::string(bands ? "bands " : "no bands ") +
                   (model == SizingFixed ? "Fixed" : "Percent Risk") +
                   (threads == 1 ? ", serial loop" : ", every core"));
}
BENCHMARK(BM_Run10000x1000)
    ->ArgNames({"bands", "model", "threads"})
    ->Args({0, SizingFixed, 1})
    ->Args({0, SizingPercentRisk, 1})
    ->Args({0, SizingFixed, 0})
    ->Args({0, SizingPercentRisk, 0})
    ->Args({1, SizingFixed, 1})
    ->Args({1, SizingPercentRisk, 1})
    ->Args({1, SizingFixed, 0})
    ->Args({1, SizingPercentRisk, 0})
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
