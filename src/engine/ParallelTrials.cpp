#include "ParallelTrials.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <thread>

#include "EquityBandBuilder.h"
#include "RandomGenerator.h"
#include "SpeculativeTrials.h"
#include "TrialChains.h"
#include "TrialProgress.h"
#include "TrialRunner.h"
#include "common/FanOut.h"

namespace {
using Strategy = TParallelTrials::Strategy;
using Frontier = TTrialBatch::Frontier;
using Rates = TTrialBatch::Rates;

// Trials the pilot samples, in groups.
constexpr std::size_t kPilotGroups = 4;
// The fewest trials per walker for the pilot to choose chains.
constexpr std::size_t kChosenWalkerTrials = 1024;
// Scratch for paths beyond this many bytes per thread is not worth the cores.
constexpr std::size_t kMaxScratchBytes = std::size_t(64) << 20;

// The serial loop from a frontier, for what is left when neither parallel way pays.
void serialFrom(const TTrialBatch& batch, Frontier& f, std::vector<double>& path,
                TTrialProgress& report) {
    TRandomGenerator rng(f.state);
    std::size_t i = f.trial;
    for (; i < batch.trials && !report.stopRequested(); ++i) {
        double* const row = batch.wantsPaths(i) ? path.data() : nullptr;
        const TrialResult r = TTrialRunner::runTrial(batch.setup, rng, row);
        batch.out.store(i, r);
        if (row) batch.storePath(i, f.curve, row, r.positionsTaken);
        f.curve += static_cast<std::size_t>(r.positionsTaken) + 1;
        if (batch.curves) (*batch.out.curveStart)[i + 1] = f.curve;
        report.reached(i + 1);
    }
    f.trial = i;
    f.state = rng.state();
}

// Stops and draws of a sample of trials at guessed starts: a trial's start does not change
// what a sample says.
Rates pilot(const TTrialBatch& batch, const Frontier& f) {
    const std::size_t sample = std::min(batch.trials - f.trial, kPilotGroups * batch.group);
    quint32 starts[TTrialBatch::kMaxGroup];
    TrialResult results[TTrialBatch::kMaxGroup];
    quint32 state = f.state;
    std::size_t stops = 0;
    double draws = 0;
    for (std::size_t done = 0; done < sample; done += batch.group) {
        const std::size_t count = std::min(batch.group, sample - done);
        for (std::size_t i = 0; i < count; ++i) {
            starts[i] = state;
            state = batch.fullTrial.apply(state);
        }
        TLaneTrials::runGroup(batch.setup, starts, count, results);
        for (std::size_t i = 0; i < count; ++i) {
            stops += static_cast<std::size_t>(results[i].positionsTaken) < batch.positions;
            draws += results[i].positionsTaken;
        }
    }
    return {double(stops) / double(sample), draws / double(sample)};
}

// The way that pays for trials stopping at stopRate and drawing meanDraws on average.
Strategy choose(const Rates& p, int workers, const TTrialBatch& batch, std::size_t remaining) {
    // A stop throws away about the groups in flight, one per thread.
    const double lostPerStop = double(workers) * double(batch.group);
    if (p.stopRate * lostPerStop <= 0.25) return Strategy::Speculative;
    // Two walkers meet about when one lands on the other's start after a stop.
    const double trialsToMeet = p.meanDraws / p.stopRate;
    if (workers > 1 && trialsToMeet <= 32 &&
        remaining >= std::size_t(workers) * kChosenWalkerTrials)
        return Strategy::Chains;
    if (p.stopRate * lostPerStop <= 1) return Strategy::Speculative;
    return Strategy::Serial;
}

// The paths of trials whose starts the chains found, run again in lanes from those starts.
void pathsFromStarts(const TTrialBatch& batch, const std::vector<quint32>& starts,
                     const std::vector<std::pair<std::size_t, std::size_t>>& ranges, int workers) {
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // first, count
    for (const auto& [first, last] : ranges) {
        for (std::size_t g = first; g < last; g += batch.group) {
            const std::size_t count = std::min(batch.group, last - g);
            if (batch.wantsPaths(g)) groups.emplace_back(g, count);
        }
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(workers));
    for (auto& s : scratch) s.resize(batch.group * batch.pathLength);
    TFanOut::run(workers, [&](int t) {
        TrialResult results[TTrialBatch::kMaxGroup];
        std::size_t curveAt[TTrialBatch::kMaxGroup];
        double* const scratchPaths = scratch[static_cast<std::size_t>(t)].data();
        for (std::size_t g = next++; g < groups.size(); g = next++) {
            const auto [first, count] = groups[g];
            const TLanePaths paths = batch.pathsFor(first, scratchPaths);
            TLaneTrials::runGroup(batch.setup, starts.data() + first, count, results, paths);
            for (std::size_t i = 0; i < count; ++i)
                curveAt[i] = batch.curves ? (*batch.out.curveStart)[first + i] : 0;
            batch.storePaths(first, count, results, paths, curveAt);
        }
    });
}

// The reference: one trial after another from one generator, as the program always ran them.
quint32 serialLoop(const TTrialSetup& s, qint32 trials, quint32 seed, const TTrialOutputs& out,
                   TTrialProgress& report) {
    const std::size_t n = static_cast<std::size_t>(trials);
    std::vector<double> path =
        out.beginInOrder(n, static_cast<std::size_t>(s.positionsPerTrial) + 1);
    TRandomGenerator rng(seed);
    for (std::size_t trial = 0; trial < n && !report.stopRequested(); ++trial) {
        double* const row = out.rowInOrder(trial, path);
        out.storeInOrder(trial, TTrialRunner::runTrial(s, rng, row), row);
        report.reached(trial + 1);
    }
    return rng.state();
}
}  // namespace

int TParallelTrials::threadCount(int requested) {
    if (requested > 0) return requested;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

quint32 TParallelTrials::run(const TTrialSetup& setup, qint32 trials, quint32 seed, int workers,
                             const TTrialOutputs& out, const Progress& progress, Strategy strategy,
                             const std::atomic<bool>* stop) {
    assert(trials >= 1 && setup.positionsPerTrial >= 1 && setup.count >= 1 && workers >= 1);
    TTrialProgress report(progress, trials, stop);
    report.start();
    const TTrialBatch batch(setup, static_cast<std::size_t>(trials), out);
    const std::size_t scratchBytes = batch.group * batch.pathLength * sizeof(double);
    // Without SIMD instructions the lanes are slower than the serial loop.
    const bool noVectors = TLaneTrials::inUse() == TLaneTrials::InstructionSet::Baseline;
    if (strategy == Strategy::Serial || (batch.anyPaths() && scratchBytes > kMaxScratchBytes) ||
        (strategy == Strategy::Auto && noVectors))
        return serialLoop(setup, trials, seed, out, report);

    if (workers > 1) batch.touchBands(workers);
    if (batch.curves) {
        out.curvePoints->resize(batch.trials * batch.pathLength);
        out.curveStart->assign(batch.trials + 1, 0);
    }
    Frontier f{0, seed, 0};
    std::vector<double> path;
    std::vector<quint32> chainStarts;
    std::vector<std::pair<std::size_t, std::size_t>> chainRanges;
    Rates rates;
    Strategy way = strategy;
    if (way == Strategy::Auto) {
        rates = pilot(batch, f);
        way = choose(rates, workers, batch, batch.trials);
    } else if (way == Strategy::Chains) {
        rates = pilot(batch, f);
    }
    while (f.trial < batch.trials && !report.stopRequested()) {
        switch (way) {
            case Strategy::Speculative: {
                // No more threads than groups to give them.
                const std::size_t groups = (batch.trials - f.trial + batch.group - 1) / batch.group;
                const int threads = static_cast<int>(std::min<std::size_t>(groups, workers));
                TSpeculativeTrials speculation(batch, f, threads, strategy == Strategy::Auto);
                f = speculation.run(report);
                if (speculation.gaveUp()) {
                    rates = speculation.observed();
                    way = choose(rates, workers, batch, batch.trials - f.trial);
                    if (way == Strategy::Speculative) way = Strategy::Serial;
                }
                break;
            }
            case Strategy::Chains: {
                if (batch.anyPaths() && chainStarts.empty()) chainStarts.resize(batch.trials);
                const std::size_t first = f.trial;
                const std::size_t asked =
                    std::min(batch.trials - first, TTrialChains::kRoundTrials);
                const std::size_t done = TTrialChains::round(
                    batch, f, workers, rates, batch.anyPaths() ? &chainStarts : nullptr);
                if (batch.anyPaths()) chainRanges.emplace_back(first, f.trial);
                report.reached(f.trial);
                // Walkers that seldom meet leave most of their work unused.
                if (strategy == Strategy::Auto && done * 2 < asked) way = Strategy::Serial;
                break;
            }
            default:
                if (batch.anyPaths()) path.resize(batch.pathLength);
                serialFrom(batch, f, path, report);
                break;
        }
    }
    if (report.stopRequested()) return f.state;
    if (!chainRanges.empty()) pathsFromStarts(batch, chainStarts, chainRanges, workers);
    if (out.bands) out.bands->allWritten();
    if (batch.curves) out.curvePoints->resize(f.curve);
    return f.state;
}
