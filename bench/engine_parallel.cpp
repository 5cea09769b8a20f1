// The trial loop three ways, side by side within every iteration so that a busy machine slows
// them alike: the serial loop, SIMD lanes on one core, and SIMD lanes on every core. Counters:
// the median ns per position of each, and the median of how many times faster than the serial
// loop the other two were.
// Then the sorting of a run's six result columns: the quicksort, the radix sort on one core
// and on every core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include "engine/ColumnSorter.h"
#include "engine/ParallelTrials.h"
#include "engine/RandomGenerator.h"
#include "engine/ValueSorter.h"

namespace {
using Clock = std::chrono::steady_clock;
using Strategy = TParallelTrials::Strategy;

// 1,000 returns from -500 to +700 in no particular order; from 100,000 with a minimum of 0 the
// trials almost never stop.
MyDoubleList benchPositions() {
    MyDoubleList positions(1000);
    TRandomGenerator rng(2024);
    for (double& p : positions) p = static_cast<double>(rng.randomIndex(1201)) - 500;
    return positions;
}

// The window's initial values for each model's parameters.
PosSizingRec sizingFor(qint32 model) {
    PosSizingRec r;
    r.Model = model;
    r.FixedContracts = 1;
    r.FixedAmountIncMargin = 10000;
    r.FixedAmountDecMargin = 5000;
    r.FixedAmountMaxContracts = 100;
    r.FixedAmountTrailIncMargin = 10000;
    r.FixedAmountTrailDecMargin = 5000;
    r.FixedAmountTrailValue = 1000;
    r.FixedAmountTrailMaxContracts = 100;
    r.ConservativeMargin = 5000;
    r.ConservativeMaxDD = 1000;
    r.ConservativeMaxContracts = 100;
    r.PercentRiskMargin = 5000;
    r.PercentRiskWorstLoss = 1000;
    r.PercentRiskRiskFraction = 0.1;
    r.PercentRiskMaxContracts = 100;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Medians of the three ways' times (times scale) and of the iterations' ratios of the first
// way's time to each other's: an iteration slowed by another process does not move them.
void report(benchmark::State& state, const std::array<std::vector<double>, 3>& seconds,
            const std::array<const char*, 3>& times, const std::array<const char*, 2>& ratios,
            double scale) {
    for (std::size_t w = 0; w < 3; ++w) state.counters[times[w]] = median(seconds[w]) * scale;
    for (std::size_t w = 1; w < 3; ++w) {
        std::vector<double> ratio;
        for (std::size_t i = 0; i < seconds[0].size(); ++i)
            ratio.push_back(seconds[0][i] / seconds[w][i]);
        state.counters[ratios[w - 1]] = median(ratio);
    }
}

void BM_TrialWays(benchmark::State& state) {
    const qint32 trials = 4000;
    const MyDoubleList positions = benchPositions();
    TTrialSetup setup;
    setup.positionsPerTrial = 1000;
    setup.sizing = sizingFor(static_cast<qint32>(state.range(0)));
    setup.startingCapital = 100000;
    setup.minimumCapital = 0;
    setup.positions = positions.data();
    setup.count = static_cast<quint32>(positions.size());
    std::array<MyDoubleList, 6> columns;
    TTrialOutputs out;
    for (std::size_t i = 0; i < 6; ++i) {
        columns[i].resize(trials);
        out.columns[i] = columns[i].data();
    }
    const int cores = TParallelTrials::threadCount(0);
    std::array<std::vector<double>, 3> seconds;
    quint32 seed = 1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const quint32 a = TParallelTrials::run(setup, trials, seed, 1, out, {}, Strategy::Serial);
        const auto t1 = Clock::now();
        const quint32 b = TParallelTrials::run(setup, trials, seed, 1, out, {}, Strategy::Auto);
        const auto t2 = Clock::now();
        const quint32 c = TParallelTrials::run(setup, trials, seed, cores, out, {}, Strategy::Auto);
        const auto t3 = Clock::now();
        if (a != b || a != c) {
            state.SkipWithError("the ways ended in different generator states");
            break;
        }
        seconds[0].push_back(std::chrono::duration<double>(t1 - t0).count());
        seconds[1].push_back(std::chrono::duration<double>(t2 - t1).count());
        seconds[2].push_back(std::chrono::duration<double>(t3 - t2).count());
        seed = a;
    }
    const double perRun = double(trials) * setup.positionsPerTrial;
    report(state, seconds, {"serial_ns", "simd1_ns", "all_ns"}, {"simd1_x", "all_x"}, 1e9 / perRun);
    state.counters["cores"] = cores;
}
BENCHMARK(BM_TrialWays)->ArgName("model")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Six columns of a run of n trials: money values, and two of small whole numbers.
std::array<MyDoubleList, 6> resultColumns(std::size_t n) {
    std::array<MyDoubleList, 6> columns;
    TRandomGenerator rng(77);
    for (std::size_t c = 0; c < 6; ++c) {
        columns[c].resize(n);
        for (double& v : columns[c])
            v = c == 3 || c == 4 ? double(rng.randomIndex(30))
                                 : 100000 + (double(rng.randomIndex(4000000)) - 1000000) / 16;
    }
    return columns;
}

void BM_SortColumns(benchmark::State& state) {
    const std::array<MyDoubleList, 6> input = resultColumns(std::size_t(state.range(0)));
    std::array<std::vector<double>, 3> seconds;
    for (auto _ : state) {
        std::array<MyDoubleList, 6> a = input, b = input, c = input;
        const auto t0 = Clock::now();
        for (MyDoubleList& column : a) TValueSorter::sortValues(column);
        const auto t1 = Clock::now();
        for (MyDoubleList& column : b) TColumnSorter::sortColumn(column);
        const auto t2 = Clock::now();
        TColumnSorter::sortColumns({&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]});
        const auto t3 = Clock::now();
        if (a != b || a != c) {
            state.SkipWithError("the sorts disagree");
            break;
        }
        seconds[0].push_back(std::chrono::duration<double>(t1 - t0).count());
        seconds[1].push_back(std::chrono::duration<double>(t2 - t1).count());
        seconds[2].push_back(std::chrono::duration<double>(t3 - t2).count());
    }
    report(state, seconds, {"quicksort_ms", "radix1_ms", "radix_all_ms"},
           {"radix1_x", "radix_all_x"}, 1e3);
}
BENCHMARK(BM_SortColumns)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
