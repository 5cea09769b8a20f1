// Speed of the trial loop per position taken in each resampling mode, side by side with the
// design's draw with replacement: Fixed sizing, 1,000 positions per trial from a list of 1,000.
// The ratio to Replacement is the figure to read; the machine's own speed cancels out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/DependenceDiagnostics.h"
#include "engine/TrialRunner.h"

namespace {

enum Mode { Replacement, Shuffle, BlocksShort, BlocksAutomatic };

// 1,000 returns from -500 to +700 in the order drawn: a small edge, trials from 100,000
// rarely reach the minimum of 0.
MyDoubleList benchPositions() {
    MyDoubleList positions(1000);
    TRandomGenerator rng(2024);
    for (double& p : positions) p = static_cast<double>(rng.randomIndex(1201)) - 500;
    return positions;
}

void BM_Resampling(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    PosSizingRec sizing;
    sizing.Model = SizingFixed;
    sizing.FixedContracts = 1;
    const MyDoubleList ordered = benchPositions();
    MyDoubleList sorted = ordered;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> work(sorted.size());
    const double automatic = TDependenceDiagnostics::automaticBlockLength(ordered);
    const auto setupOf = [&sizing](const MyDoubleList& list) {
        return TTrialSetup{1000, sizing, 100000, 0, list.data(), static_cast<quint32>(list.size())};
    };
    const TTrialSetup sortedSetup = setupOf(sorted);
    const TTrialSetup orderedSetup = setupOf(ordered);
    TRandomGenerator rng(1);
    std::int64_t taken = 0;
    for (auto _ : state) {
        TrialResult r;
        switch (mode) {
            case Replacement:
                r = TTrialRunner::runTrial(sortedSetup, rng);
                break;
            case Shuffle:
                r = TTrialRunner::runShuffled(sortedSetup, work.data(), rng);
                break;
            case BlocksShort:
                r = TTrialRunner::runBlocks(orderedSetup, 10, rng);
                break;
            case BlocksAutomatic:
                r = TTrialRunner::runBlocks(orderedSetup, automatic, rng);
                break;
        }
        benchmark::DoNotOptimize(r);
        taken += r.positionsTaken;
    }
    static const char* const kLabels[] = {"Replacement", "Shuffle", "Blocks L=10",
                                          "Blocks automatic"};
    state.SetLabel(kLabels[mode]);
    state.SetItemsProcessed(taken);
    state.counters["ns_per_position"] = benchmark::Counter(
        static_cast<double>(taken), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resampling)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
