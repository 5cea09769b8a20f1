// How soon a stop ends a long run: 100,000 trials of 1,000 positions or 10,000 of 1,000,000,
// the stop set from another thread (as the window's Escape does) once the run has passed 1 %,
// timed from the stop to the run's return. The serial loop looks between trials, the lanes
// between groups (and a group in flight gives up within a few dozen positions once another
// thread has seen the stop), shuffled trials between trials. Goal: well under 100 ms, so that
// Escape feels immediate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "BenchPositions.h"
#include "engine/SimulationRun.h"

namespace {
using Clock = std::chrono::steady_clock;

void BM_StopToReturn(benchmark::State& state) {
    const qint32 trials = static_cast<qint32>(state.range(0));
    const qint32 positionsPerTrial = static_cast<qint32>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    const bool shuffle = state.range(3) != 0;
    const TPreparedPositions prepared = benchPreparedPositions();
    TRunRequest r;
    r.trials = trials;
    r.positionsPerTrial = positionsPerTrial;
    r.startingCapital = 1e9;
    r.minimumCapital = 0;
    r.sizing.Model = SizingFixed;
    r.sizing.FixedContracts = 1;
    r.equityBands = false;
    r.threads = threads;
    r.resampling = shuffle ? TResampling::Shuffle : TResampling::Replacement;
    r.useFixedSeed = true;
    r.seedValue = 1;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<int> percent{0};
        Clock::time_point stoppedAt;
        std::thread user([&] {
            while (percent.load() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stoppedAt = Clock::now();
            stop = true;
        });
        const TRunOutcome out = TSimulationRun::runPrepared(
            r, prepared, [&](int p) { percent = p; }, &stop);
        const Clock::time_point returned = Clock::now();
        user.join();
        if (out.status != TRunOutcome::Status::Cancelled) {
            state.SkipWithError("the run was not cancelled");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(returned - stoppedAt).count());
    }
    state.SetLabel(std::to_string(trials) + " x " + std::to_string(positionsPerTrial) + ", " +
                   (shuffle ? "shuffled, " : "") + (threads == 1 ? "serial loop" : "every core"));
}
BENCHMARK(BM_StopToReturn)
    ->ArgNames({"trials", "positions", "threads", "shuffle"})
    ->Args({100000, 1000, 1, 0})
    ->Args({100000, 1000, 0, 0})
    ->Args({10000, 1000000, 1, 0})
    ->Args({10000, 1000000, 0, 0})
    ->Args({10000, 1000000, 0, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
