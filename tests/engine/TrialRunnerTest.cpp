/*
 * Tests TTrialRunner::runTrial by running trials from seeded generators and comparing every
 * TrialResult field with values worked out by hand. After each trial it also checks that the
 * generator advanced exactly once per position taken. Three helpers build sizing records, and
 * setupOf packs a record, equities and a position list into a TTrialSetup. The curve tests pass a
 * vector to runTrial and check that it is appended to (not replaced), holding the start plus one
 * equity per position. They also check that asking for the curve changes neither the results nor
 * the generator state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/MyDoubleList.h"
#include "engine/TrialRunner.h"

namespace {
// Fixed-contracts sizing scales each drawn position by the contract count: with 1.5 contracts, 4 ×
// 100 × 1.5 = 600 above a start of 10000 gives the 10600 expected below.
PosSizingRec fixedSize(double contracts) {
    PosSizingRec r;
    r.Model = SizingFixed;
    r.FixedContracts = contracts;
    return r;
}

// With a start of 9000, below the increment margin of 10000, this sizing gives size 0. Every
// position then leaves equity at 9000 and counts as a win, as the "size 0 wins" row expects.
PosSizingRec fixedAmount() {
    PosSizingRec r;
    r.Model = SizingFixedAmount;
    r.FixedAmountIncMargin = 10000;
    r.FixedAmountDecMargin = 5000;
    r.FixedAmountMaxContracts = 100;
    return r;
}

PosSizingRec fixedAmountTrail() {
    PosSizingRec r;
    r.Model = SizingFixedAmountTrail;
    r.FixedAmountTrailIncMargin = 10000;
    r.FixedAmountTrailDecMargin = 5000;
    r.FixedAmountTrailValue = 1000;
    r.FixedAmountTrailMaxContracts = 100;
    return r;
}

// The setup holds the list's data pointer and size, not a copy, so the list must stay alive for as
// long as runTrial uses the setup.
TTrialSetup setupOf(int n, const PosSizingRec& sizing, double start, double minimum,
                    const MyDoubleList& list) {
    return {n, sizing, start, minimum, list.data(), static_cast<quint32>(list.size())};
}

// The expected values follow the order the loop checks them: terminal equity, drawdown, drawdown
// percent, longest win run, longest loss run, worst equity, positions taken.
struct TrialCase {
    const char* name;
    PosSizingRec sizing;
    MyDoubleList positions;
    quint32 seed;
    int positionsPerTrial;
    double start;
    double minimum;
    TrialResult expected;
};

// With two entries the draw is the state's top bit: seed 1 draws 0, 1, 0, 0 and seed 65
// draws 0, 1, 0, 1, 0, 1, 0, 1.
TEST(TrialRunner, Trials) {
    // Reaching the minimum stops a trial, and the crossing position counts. With 10000, a minimum
    // of 5000 and -3000 per position, the run goes 7000, 4000 and stops after 2, with drawdown
    // 6000 = 60%. In "drawdown maxima apart" the run 1000, 600, 4600, 4200, 3800 gives a largest
    // drawdown of 800 (4600 to 3800). Its largest percent is 40 (1000 to 600), so the two maxima
    // are tracked separately.
    const TrialCase cases[] = {
        {"only winners", fixedSize(1), {100}, 7, 5, 10000, 5000, {10500, 0, 0, 5, 0, 10000, 5}},
        {"fixed 1.5 contracts",
         fixedSize(1.5),
         {100},
         7,
         4,
         10000,
         5000,
         {10600, 0, 0, 4, 0, 10000, 4}},
        {"stop at the minimum",
         fixedSize(1),
         {-100},
         7,
         10,
         10000,
         9700,
         {9700, 300, 3, 0, 3, 9700, 3}},
        {"crossing position counted",
         fixedSize(1),
         {-3000},
         7,
         10,
         10000,
         5000,
         {4000, 6000, 60, 0, 2, 4000, 2}},
        {"start equal to minimum",
         fixedSize(1),
         {-1},
         7,
         10,
         5000,
         5000,
         {4999, 1, 0.02, 0, 1, 4999, 1}},
        {"minimum 0", fixedSize(1), {-2500}, 7, 10, 10000, 0, {0, 10000, 100, 0, 4, 0, 4}},
        {"alternating", fixedSize(1), {-100, 100}, 65, 8, 10000, 0, {10000, 100, 1, 1, 1, 9900, 8}},
        {"drawdown maxima apart",
         fixedSize(1),
         {-400, 4000},
         1,
         4,
         1000,
         0,
         {3800, 800, 40, 1, 2, 600, 4}},
        {"size 0 wins", fixedAmount(), {-100}, 7, 20, 9000, 0, {9000, 0, 0, 20, 0, 9000, 20}},
        // Holding 2 contracts, each loss of 1200 is 600 per contract, within the trail of 1000:
        // the reference follows the equity before every position, so the size holds until
        // 5000 per contract is no longer covered.
        {"trail reference follows the equity",
         fixedAmountTrail(),
         {-600},
         7,
         10,
         20000,
         0,
         {9200, 10800, 54, 1, 9, 9200, 10}},
        // Losing 2400 per contract cuts the size at once and keeps cutting it.
        {"trail rule cuts the size",
         fixedAmountTrail(),
         {-2400},
         7,
         6,
         20000,
         0,
         {8000, 12000, 60, 2, 4, 8000, 6}},
    };
    for (const TrialCase& c : cases) {
        // A fresh generator per case makes the draws start at the seed, which the per-case draw
        // sequences above rely on.
        TRandomGenerator rng(c.seed);
        const TrialResult r = TTrialRunner::runTrial(
            setupOf(c.positionsPerTrial, c.sizing, c.start, c.minimum, c.positions), rng);
        EXPECT_DOUBLE_EQ(r.terminalEquity, c.expected.terminalEquity) << c.name;
        EXPECT_DOUBLE_EQ(r.maxDrawdown, c.expected.maxDrawdown) << c.name;
        // The percentage is compared with an absolute tolerance because it comes from a division,
        // while equities are sums of exact values.
        EXPECT_NEAR(r.maxDrawdownPct, c.expected.maxDrawdownPct, 1e-9) << c.name;
        EXPECT_EQ(r.longestWinRun, c.expected.longestWinRun) << c.name;
        EXPECT_EQ(r.longestLossRun, c.expected.longestLossRun) << c.name;
        EXPECT_DOUBLE_EQ(r.worstEquity, c.expected.worstEquity) << c.name;
        EXPECT_EQ(r.positionsTaken, c.expected.positionsTaken) << c.name;

        // Exactly one draw per position taken.
        quint32 state = c.seed;
        // This replays the seed through the stateless step. "stop at the minimum" takes 3
        // positions, so three steps must match, which proves no draw is made after the trial
        // stops.
        for (int k = 0; k < r.positionsTaken; ++k) state = TRandomGenerator::next(state);
        EXPECT_EQ(rng.state(), state) << c.name;
    }
}

// The generator is shared between the two runs, and the vector is not cleared. The second run's
// start and three winners follow the first run's three values.
TEST(TrialRunner, EquityCurvesHoldOneValueMoreThanPositionsTaken) {
    const PosSizingRec sizing = fixedSize(1);
    const MyDoubleList losing = {-3000};
    const MyDoubleList winning = {50};
    TRandomGenerator rng(3);
    std::vector<double> curve;
    TTrialRunner::runTrial(setupOf(10, sizing, 10000, 5000, losing), rng, &curve);
    EXPECT_EQ(curve, (std::vector<double>{10000, 7000, 4000}));
    TTrialRunner::runTrial(setupOf(3, sizing, 10000, 5000, winning), rng, &curve);
    EXPECT_EQ(curve, (std::vector<double>{10000, 7000, 4000, 10000, 10050, 10100, 10150}));
}

// Starting from the fixed-amount record, every model's parameters are set, so each of models 0 to
// 4 finds its own fields filled whichever one is selected.
TEST(TrialRunner, CurveDoesNotChangeTheResults) {
    const MyDoubleList positions = {-250, -100, 0, 75, 300, 900};
    PosSizingRec sizing = fixedAmount();
    for (qint32 model : {0, 1, 2, 3, 4}) {
        sizing.Model = model;
        sizing.FixedContracts = 2;
        sizing.FixedAmountTrailIncMargin = 4000;
        sizing.FixedAmountTrailDecMargin = 2000;
        sizing.FixedAmountTrailValue = 100;
        sizing.FixedAmountTrailMaxContracts = 10;
        sizing.ConservativeMargin = 3000;
        sizing.ConservativeMaxDD = 500;
        sizing.ConservativeMaxContracts = 10;
        sizing.PercentRiskMargin = 2000;
        sizing.PercentRiskWorstLoss = 300;
        sizing.PercentRiskRiskFraction = 0.2;
        sizing.PercentRiskMaxContracts = 10;
        TRandomGenerator plain(42);
        TRandomGenerator drawn(42);
        std::vector<double> curve;
        const TTrialSetup setup = setupOf(500, sizing, 20000, 2000, positions);
        const TrialResult a = TTrialRunner::runTrial(setup, plain);
        const TrialResult b = TTrialRunner::runTrial(setup, drawn, &curve);
        EXPECT_EQ(a.terminalEquity, b.terminalEquity) << "model " << model;
        EXPECT_EQ(a.maxDrawdownPct, b.maxDrawdownPct) << "model " << model;
        EXPECT_EQ(plain.state(), drawn.state()) << "model " << model;
        // The curve includes the starting equity, so its minimum matching worstEquity means the
        // start counts toward the worst equity. "only winners" shows this with a worst of 10000.
        ASSERT_EQ(curve.size(), static_cast<std::size_t>(b.positionsTaken) + 1);
        EXPECT_EQ(curve.back(), b.terminalEquity);
        EXPECT_EQ(*std::min_element(curve.begin(), curve.end()), b.worstEquity);
    }
}
}  // namespace
