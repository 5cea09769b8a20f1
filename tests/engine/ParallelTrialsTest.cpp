/*
 * Holds TParallelTrials to the serial loop. For every strategy, thread count, sizing model and
 * seed, the six result columns, equity curves, curve offsets, percentile bands and returned state
 * must match Strategy::Serial bit for bit. The run helper fills a TTrialSetup from a Case, points
 * TTrialOutputs at buffers it owns and builds the bands after the run; expectSame then compares
 * two Results through their bit patterns. Further tests cover each available TLaneTrials
 * instruction set, runs spanning two rounds of chains, progress reporting, stopping through an
 * atomic flag, TRandomGenerator::skip, and whole TSimulationRun runs on one to three threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/EquityBandBuilder.h"
#include "engine/ParallelTrials.h"
#include "engine/RandomGenerator.h"
#include "engine/SimulationRun.h"

namespace {
using Strategy = TParallelTrials::Strategy;

// Every model's parameters set so that the sizes move over the trials' equity.
PosSizingRec sizingFor(qint32 model) {
    // Every model's parameters are set together, so one record serves whichever Model is picked; a
    // FixedContracts of 1.5 keeps the fixed size a non-whole number.
    PosSizingRec r;
    r.Model = model;
    r.FixedContracts = 1.5;
    r.FixedAmountIncMargin = 2000;
    r.FixedAmountDecMargin = 1000;
    r.FixedAmountMaxContracts = 7;
    r.FixedAmountTrailIncMargin = 2000;
    r.FixedAmountTrailDecMargin = 1000;
    r.FixedAmountTrailValue = 90;
    r.FixedAmountTrailMaxContracts = 7;
    r.ConservativeMargin = 1500;
    r.ConservativeMaxDD = 400;
    r.ConservativeMaxContracts = 6;
    r.PercentRiskMargin = 1200;
    r.PercentRiskWorstLoss = 150;
    r.PercentRiskRiskFraction = 0.3;
    r.PercentRiskMaxContracts = 9;
    return r;
}

struct Case {
    const char* name;
    MyDoubleList positions;
    // Positions drawn per trial; the band builder gets one more point than this, for the starting
    // equity.
    int positionsPerTrial;
    qint32 trials;
    double start;
    // Equity at or below which a trial counts as stopped; in the second case it equals the start,
    // so every trial stops.
    double minimum;
    // Trials handed to the band builder, at most the trial count; for example, the third case
    // gives it 120 of 200.
    std::size_t bandTrials;
};

const Case kCases[] = {
    {"never stop", {-130, -40, 0, 25, 60, 170, 220}, 60, 150, 10000, 0, 150},
    {"always stop at once", {-300, -20}, 40, 90, 5000, 5000, 90},
    {"stop now and then", {-410, -160, -35, 0, 45, 150, 330}, 80, 200, 6000, 4200, 120},
    {"one position per trial", {-250, 10, 300}, 1, 70, 3000, 2800, 70},
    {"fewer trials than lanes", {-90, 35, 140}, 30, 3, 2500, 2000, 3},
};

struct Result {
    std::array<MyDoubleList, 6> columns;
    TCurvePoints curvePoints;
    std::vector<std::size_t> curveStart;
    TEquityBands bands;
    // The quint32 returned by TParallelTrials::run; it must match across strategies.
    quint32 finalState = 0;
};

Result run(const Case& c, qint32 model, quint32 seed, int workers, Strategy strategy,
           bool curves = true) {
    TTrialSetup setup;
    setup.positionsPerTrial = c.positionsPerTrial;
    setup.sizing = sizingFor(model);
    setup.startingCapital = c.start;
    setup.minimumCapital = c.minimum;
    setup.positions = c.positions.data();
    setup.count = static_cast<quint32>(c.positions.size());
    Result r;
    TTrialOutputs out;
    // Each of the six columns is sized to the trial count before its data pointer is handed out,
    // so the run writes in place and no later resize may move the buffer.
    for (std::size_t i = 0; i < 6; ++i) {
        r.columns[i].resize(static_cast<std::size_t>(c.trials));
        out.columns[i] = r.columns[i].data();
    }
    TEquityBandBuilder bands(c.bandTrials, static_cast<std::size_t>(c.positionsPerTrial) + 1);
    out.bands = &bands;
    // With curves off, the curve pointers stay as TTrialOutputs leaves them, and expectSame skips
    // the curve comparison because curveStart stays empty.
    if (curves) {
        out.curvePoints = &r.curvePoints;
        out.curveStart = &r.curveStart;
    }
    r.finalState = TParallelTrials::run(setup, c.trials, seed, workers, out, {}, strategy);
    r.bands = bands.build();
    return r;
}

// Bit patterns, so that -0.0 and 0.0 differ and nothing is compared loosely.
std::vector<quint64> bits(const double* v, std::size_t n) {
    // Copies n doubles as raw 64-bit patterns; v must point at n values.
    std::vector<quint64> out(n);
    std::memcpy(out.data(), v, n * sizeof(double));
    return out;
}
template <typename Values>
std::vector<quint64> bits(const Values& v) {
    return bits(v.data(), v.size());
}

void expectSame(const Result& a, const Result& b, const std::string& what) {
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(bits(a.columns[i]), bits(b.columns[i])) << what << ", column " << i;
    // Curves are compared only when the first result recorded them.
    if (!a.curveStart.empty()) {
        EXPECT_EQ(bits(a.curvePoints), bits(b.curvePoints)) << what;
        EXPECT_EQ(a.curveStart, b.curveStart) << what;
    }
    ASSERT_EQ(a.bands.values.size(), b.bands.values.size()) << what;
    // Reads the band rows as one span of doubles, five per position, so all bands are compared in
    // one call; front() needs at least one row, which the length positionsPerTrial + 1 provides.
    EXPECT_EQ(bits(a.bands.values.front().data(), a.bands.values.size() * 5),
              bits(b.bands.values.front().data(), b.bands.values.size() * 5))
        << what;
    EXPECT_EQ(a.finalState, b.finalState) << what;
}

// Includes zero, and -7 cast to quint32, which wraps to 4294967289.
const quint32 kSeeds[] = {0u, 1u, static_cast<quint32>(-7), 2147483647u};

// Five cases, six models and four seeds, each against three strategies on one to three threads,
// give 1080 comparisons with the serial loop.
TEST(ParallelTrials, EveryWayGivesTheSerialLoopsResultsBitForBit) {
    for (const Case& c : kCases) {
        // Model 7 is none of the five: size 0 throughout.
        for (qint32 model : {0, 1, 2, 3, 4, 7}) {
            for (quint32 seed : kSeeds) {
                const Result serial = run(c, model, seed, 1, Strategy::Serial);
                for (Strategy strategy :
                     {Strategy::Speculative, Strategy::Chains, Strategy::Auto}) {
                    // Curves are off only on two threads, so both output paths are compared for
                    // every strategy.
                    for (int workers : {1, 2, 3}) {
                        const std::string what =
                            std::string(c.name) + ", model " + std::to_string(model) + ", seed " +
                            std::to_string(seed) + ", way " + std::to_string(int(strategy)) +
                            ", threads " + std::to_string(workers);
                        // Without curves, the paths go straight into the bands.
                        expectSame(run(c, model, seed, workers, strategy, workers != 2), serial,
                                   what);
                    }
                }
            }
        }
    }
}

// The cases must be what they say, or the test above proves less than it claims.
TEST(ParallelTrials, CasesStopAsNamed) {
    // Counts the serial run's trials whose first column ended at or below the minimum.
    const auto stopped = [](const Case& c, qint32 model) {
        const Result r = run(c, model, 1, 1, Strategy::Serial);
        std::size_t n = 0;
        for (double e : r.columns[0]) n += e <= c.minimum;
        return n;
    };
    for (qint32 model = 0; model <= 4; ++model) {
        EXPECT_EQ(stopped(kCases[0], model), 0u) << model;
        // Starting capital equals the minimum here, so all 90 trials must count.
        EXPECT_EQ(stopped(kCases[1], model), 90u) << model;
        const std::size_t some = stopped(kCases[2], model);
        // For each model from 0 to 4, some but not all of the 200 trials must stop.
        EXPECT_GT(some, 10u) << model;
        EXPECT_LT(some, 190u) << model;
    }
    // Three trials must be fewer than one group's lanes, or that case would not be what its name
    // says.
    EXPECT_LT(kCases[4].trials, static_cast<qint32>(TLaneTrials::groupSize()));
}

// Each instruction set the library was built for (those this processor has) gives the same.
TEST(ParallelTrials, EveryInstructionSetGivesTheSameResults) {
    // Remembers the set in use so that it can be restored afterwards, because use() changes a
    // static setting.
    const TLaneTrials::InstructionSet widest = TLaneTrials::inUse();
    std::vector<std::size_t> groupSizes;
    for (TLaneTrials::InstructionSet set : TLaneTrials::available()) {
        ASSERT_TRUE(TLaneTrials::use(set));
        groupSizes.push_back(TLaneTrials::groupSize());
        // Only the second, third and fifth cases are run, on two threads with Speculative, against
        // the serial loop under the same set.
        for (const Case* c : {&kCases[1], &kCases[2], &kCases[4]}) {
            for (qint32 model = 0; model <= 4; ++model) {
                const Result serial = run(*c, model, 2147483647u, 1, Strategy::Serial);
                expectSame(run(*c, model, 2147483647u, 2, Strategy::Speculative), serial,
                           "set " + std::to_string(int(set)) + ", " + c->name + ", model " +
                               std::to_string(model));
            }
        }
    }
    ASSERT_TRUE(TLaneTrials::use(widest));
    // available() must list the widest set first and Baseline last.
    EXPECT_EQ(TLaneTrials::available().front(), widest);
    EXPECT_EQ(TLaneTrials::available().back(), TLaneTrials::InstructionSet::Baseline);
    // The baseline copy runs fewer lanes than the widest, so at least two sets were tried.
    EXPECT_NE(groupSizes.front(), groupSizes.back());
}

// Speculation and chains long enough to restart and stitch many times, against the serial
// loop, with the progress reported as the serial loop reports it.
TEST(ParallelTrials, LongRunsRestartAndStitchExactly) {
    // often starts at 3000 over a minimum of 2500 with a -700 position and 12 per trial; seldom
    // runs 150 positions per trial from 6000 over 2000.
    const Case often{"often", {-700, -90, 40, 200}, 12, 5000, 3000, 2500, 1000};
    const Case seldom{"seldom", {-260, -50, 45, 120, 150}, 150, 3000, 6000, 2000, 500};
    for (const Case* c : {&often, &seldom}) {
        for (qint32 model : {0, 4}) {
            const Result serial = run(*c, model, 99, 1, Strategy::Serial);
            std::size_t stops = 0;
            for (double e : serial.columns[0]) stops += e <= c->minimum;
            // Without enough stops, the comparison would not reach the restarts that the test is
            // named for.
            EXPECT_GT(stops, 20u) << c->name;
            for (Strategy strategy : {Strategy::Speculative, Strategy::Chains, Strategy::Auto})
                expectSame(run(*c, model, 99, 2, strategy), serial,
                           std::string(c->name) + ", way " + std::to_string(int(strategy)));
        }
    }

    // More trials than one round of chains takes: stitched over two rounds.
    const Case rounds{"two rounds", {-700, -90, 40, 200}, 3, (1 << 20) + 300, 3000, 2500, 64};
    // (1 << 20) + 300 gives 1048876 trials, run with curves off and 64 trials feeding the bands.
    const Result serial = run(rounds, 0, 3, 1, Strategy::Serial, false);
    for (Strategy strategy : {Strategy::Chains, Strategy::Auto})
        expectSame(run(rounds, 0, 3, 2, strategy, false), serial, "two rounds");

    TTrialSetup setup;
    setup.positionsPerTrial = often.positionsPerTrial;
    setup.sizing = sizingFor(0);
    setup.startingCapital = often.start;
    setup.minimumCapital = often.minimum;
    setup.positions = often.positions.data();
    // Four is the size of often.positions.
    setup.count = 4;
    for (Strategy strategy : {Strategy::Serial, Strategy::Speculative, Strategy::Chains}) {
        std::vector<int> reported;
        std::array<MyDoubleList, 6> columns;
        TTrialOutputs out;
        for (std::size_t i = 0; i < 6; ++i) {
            columns[i].resize(250);
            out.columns[i] = columns[i].data();
        }
        // Collects the progress values in the order the callback sees them, for each strategy on
        // two threads.
        TParallelTrials::run(
            setup, 250, 5, 2, out, [&](int p) { reported.push_back(p); }, strategy);
        // 250 trials: 0, then after trial i every new i * 100 / 250.
        std::vector<int> expected{0};
        // Worked example: i = 0 gives 0, already present; i = 3 gives 1; i = 248 and 249 both give
        // 99. 100 is never pushed, because i stops at 249.
        for (int i = 0; i < 250; ++i)
            if (i * 100 / 250 > expected.back()) expected.push_back(i * 100 / 250);
        EXPECT_EQ(reported, expected) << int(strategy);
    }
}

// A stop ends each way part-way: the trials it had not reached are never written. Set from the
// progress callback, it is seen by the serial loop right after the trial that reported, by
// speculation at the next group (one thread, so that the reporter is the only worker and the
// test does not hang on the scheduler) and by the chains at the end of a round. Set before the
// run, no thread takes any work.
TEST(ParallelTrials, AStopEndsEveryWayPartWay) {
    // bandTrials is 0; this test hands no band builder to the run.
    const Case never{"never stop", {-130, -40, 0, 25, 60, 170, 220}, 60, 20000, 10000, 0, 0};
    const Case rounds{"two rounds", {-700, -90, 40, 200}, 3, (1 << 20) + 300, 3000, 2500, 0};
    // Marks the way whose flag is already set before run starts.
    constexpr int kBeforeTheRun = -1;
    const struct {
        Strategy strategy;
        const Case* c;
        int workers;
        int stopAt;  // percent
    } ways[] = {
        {Strategy::Serial, &never, 1, 25},
        {Strategy::Speculative, &never, 1, 25},
        {Strategy::Speculative, &never, 2, kBeforeTheRun},
        {Strategy::Chains, &rounds, 2, 1},
    };
    for (const auto& w : ways) {
        const Case& c = *w.c;
        TTrialSetup setup;
        setup.positionsPerTrial = c.positionsPerTrial;
        setup.sizing = sizingFor(0);
        setup.startingCapital = c.start;
        setup.minimumCapital = c.minimum;
        setup.positions = c.positions.data();
        setup.count = static_cast<quint32>(c.positions.size());
        const std::size_t n = static_cast<std::size_t>(c.trials);
        std::array<MyDoubleList, 6> columns;
        TTrialOutputs out;
        for (std::size_t i = 0; i < 6; ++i) {
            // NaN marks every slot as unwritten, so written trials are counted with isnan
            // afterwards.
            columns[i].assign(n, std::nan(""));
            out.columns[i] = columns[i].data();
        }
        std::atomic<bool> stop{w.stopAt == kBeforeTheRun};
        std::size_t stoppedAfter = 0;  // trials the reported percentage stands for
        TParallelTrials::run(
            setup, c.trials, 5, w.workers, out,
            [&](int p) {
                // Only the first report at or past stopAt sets the flag and records stoppedAfter;
                // with kBeforeTheRun the flag is already set, so nothing changes.
                if (p >= w.stopAt && !stop) {
                    stop = true;
                    // For example, 20000 trials at 25% gives 5000, and 1048876 at 1% gives 10488.
                    stoppedAfter = n * std::size_t(p) / 100;
                }
            },
            w.strategy, &stop);
        const std::string what =
            std::to_string(int(w.strategy)) + ", stop at " + std::to_string(w.stopAt);
        ASSERT_TRUE(stop) << what;
        const auto isWritten = [](double v) { return !std::isnan(v); };
        const std::size_t written = static_cast<std::size_t>(
            std::count_if(columns[0].begin(), columns[0].end(), isWritten));
        if (w.stopAt == kBeforeTheRun) {
            EXPECT_EQ(written, 0u) << what;
            continue;
        }
        // At least the reported trials must be written, and the last one must not be, showing each
        // way ended early.
        EXPECT_GE(written, stoppedAfter) << what;
        EXPECT_FALSE(isWritten(columns[0].back())) << what;
        // Trials are filled in order.
        EXPECT_TRUE(std::all_of(columns[0].begin(), columns[0].begin() + written, isWritten))
            << what;
        if (w.strategy == Strategy::Serial) {
            // The serial loop finishes exactly one trial past the report: 5001 for the 25% stop.
            EXPECT_EQ(written, stoppedAfter + 1) << what;
        }
        if (w.strategy == Strategy::Speculative) {
            // Past the reported trials, at most the group that was running.
            EXPECT_LE(written, stoppedAfter + 1 + TTrialBatch::kMaxGroup) << what;
        }
    }
}

// skip(seed, n) must equal n steps of next, for n from 0 to 299 and for each seed.
TEST(ParallelTrials, SkipJumpsLikeSteppingTheGenerator) {
    for (quint32 seed : kSeeds) {
        quint32 stepped = seed;
        for (quint64 draws = 0; draws < 300; ++draws) {
            EXPECT_EQ(TRandomGenerator::skip(seed, draws), stepped) << draws;
            stepped = TRandomGenerator::next(stepped);
        }
    }
    // The sequence repeats after 2^32 draws.
    EXPECT_EQ(TRandomGenerator::skip(12345, quint64{1} << 32), 12345u);
    // Skips compose: 1000000007 draws plus 3000000019 draws equal 4000000026, which is still under
    // 2^32.
    EXPECT_EQ(TRandomGenerator::skip(TRandomGenerator::skip(7, 1'000'000'007), 3'000'000'019),
              TRandomGenerator::skip(7, 4'000'000'026));
}

// The whole run on 1, 2 and 3 threads: sorted columns, curves, bands and the replay of the
// history alike.
TEST(ParallelTrials, WholeRunsAreAlikeOnAnyNumberOfThreads) {
    // Positions are given ready-sorted, with a history order, so runPrepared needs no file and the
    // replay is exercised.
    TPreparedPositions prepared;
    prepared.positions = {-520, -180, -60, 0, 70, 140, 260, 410};
    prepared.hasOriginalOrder = true;
    prepared.originalOrder = {70, -520, 410, -60, 140, 0, -180, 260};
    for (qint32 model = 0; model <= 4; ++model) {
        TRunRequest r;
        r.positionsPerTrial = 120;
        r.trials = 700;
        r.startingCapital = 9000;
        r.minimumCapital = 6000;
        r.sizing = sizingFor(model);
        r.plotEquityCurves = true;
        r.useFixedSeed = true;
        r.seedValue = -7;
        std::optional<TRunOutcome> first;
        for (int threads : {1, 2, 3}) {
            r.threads = threads;
            const TRunOutcome out = TSimulationRun::runPrepared(r, prepared);
            ASSERT_EQ(out.status, TRunOutcome::Status::Done);
            // The one-thread run becomes the reference, and it must have some trials stopped at
            // the minimum.
            if (!first) {
                EXPECT_GT(out.stoppedAtMinimum, 0u) << model;
                first = out;
                continue;
            }
            for (std::size_t c = 0; c < kResultColumnCount; ++c)
                EXPECT_EQ(bits(out.columns[c]), bits(first->columns[c])) << model << " " << c;
            EXPECT_EQ(bits(out.curvePoints), bits(first->curvePoints)) << model;
            EXPECT_EQ(out.curveStart, first->curveStart) << model;
            ASSERT_TRUE(out.bands && first->bands);
            EXPECT_EQ(out.bands->values, first->bands->values) << model;
            ASSERT_TRUE(out.originalOrder && first->originalOrder);
            EXPECT_EQ(out.originalOrder->values, first->originalOrder->values) << model;
            EXPECT_EQ(out.originalOrder->percentileRank, first->originalOrder->percentileRank);
        }
    }
}
}  // namespace
