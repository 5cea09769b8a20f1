#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "engine/EquityBandBuilder.h"
#include "engine/PositionPreprocessor.h"
#include "engine/SimulationRun.h"
#include "support/PerformanceFileWriter.h"

namespace {
using C = TResultColumn;

class HistoryAndBands : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString textFile(const char* content) {
        const QString path = m_dir.filePath(QStringLiteral("positions.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }

    TRunRequest request(const QString& path, int positions, int trials) {
        TRunRequest r;
        r.positionsPerTrial = positions;
        r.trials = trials;
        r.startingCapital = 1000;
        r.minimumCapital = 0;
        r.sizing.Model = SizingFixed;
        r.sizing.FixedContracts = 1;
        r.source.kind = TSourceKind::TextFile;
        r.source.fileName = path;
        r.useFixedSeed = true;
        r.seedValue = 11;
        return r;
    }

    QTemporaryDir m_dir;
};

// The history 100, -300, 50 taken in file order for four positions: 1100, 800, 850, 950.
TEST_F(HistoryAndBands, ReplayTakesTheHistoryInItsOwnOrderAgainAfterItsEnd) {
    TRunRequest r = request(textFile("100\n-300\n50\n"), 4, 200);
    TRunOutcome out = TSimulationRun::run(r, nullptr);
    ASSERT_EQ(out.status, TRunOutcome::Status::Done);
    ASSERT_TRUE(out.originalOrder);
    const TOriginalOrderReplay& replay = *out.originalOrder;
    EXPECT_EQ(replay.value(C::TerminalEquity), 950);
    EXPECT_EQ(replay.value(C::TerminalProfit), -50);
    EXPECT_EQ(replay.value(C::MaxDrawdown), 300);
    EXPECT_DOUBLE_EQ(replay.value(C::MaxDrawdownPct), 300.0 / 1100 * 100);
    EXPECT_EQ(replay.value(C::LongestWinRun), 2);
    EXPECT_EQ(replay.value(C::LongestLossRun), 1);
    EXPECT_EQ(replay.value(C::WorstEquity), 800);
    EXPECT_EQ(replay.equity, (std::vector<double>{1000, 1100, 800, 850, 950}));
    for (std::size_t c = 0; c < kResultColumnCount; ++c) {
        const MyDoubleList& column = out.columns[c];
        const auto atOrBelow = std::count_if(column.begin(), column.end(),
                                             [&](double v) { return v <= replay.values[c]; });
        EXPECT_DOUBLE_EQ(replay.percentileRank[c], 100.0 * double(atOrBelow) / 200) << c;
    }

    // With the stop at 850 the replay ends after the loss and holds its equity.
    r.minimumCapital = 850;
    out = TSimulationRun::run(r, nullptr);
    ASSERT_TRUE(out.originalOrder);
    EXPECT_EQ(out.originalOrder->value(C::TerminalEquity), 800);
    EXPECT_EQ(out.originalOrder->equity, (std::vector<double>{1000, 1100, 800, 800, 800}));

    // Without bands the path is not kept; the static model has no order to replay.
    r.equityBands = false;
    out = TSimulationRun::run(r, nullptr);
    ASSERT_TRUE(out.originalOrder);
    EXPECT_TRUE(out.originalOrder->equity.empty());
    EXPECT_FALSE(out.bands);
    r.source.kind = TSourceKind::StaticModel;
    EXPECT_FALSE(TSimulationRun::run(r, nullptr).originalOrder);
}

TEST_F(HistoryAndBands, ReplayLeavesOutWhatTheCutsRemoved) {
    struct Case {
        MyDoubleList source;
        bool best;
        double pct;
        MyDoubleList kept;
    } cases[] = {
        // Of equal winners, the earliest go first; of equal losers, the latest.
        {{5, 1, 5, 3, 5}, true, 40, {1, 3, 5}},
        {{1, 5, 1, 3}, false, 25, {1, 5, 3}},
        {{2, -1, 4}, true, 0, {2, -1, 4}},
        {{2, -1, 4}, true, 100, {}},
    };
    for (const Case& c : cases) {
        TPreprocessing steps;
        (c.best ? steps.cutBestWinners : steps.cutWorstLosers) = true;
        (c.best ? steps.cutBestWinnersPct : steps.cutWorstLosersPct) = c.pct;
        EXPECT_EQ(TPositionPreprocessor::keptInOriginalOrder(steps, c.source), c.kept);
    }
    // Unit value and cost change the values as they change the sorted list's.
    TPreprocessing steps;
    steps.applyUnitValue = true;
    steps.unitValue = 2.5;
    steps.applyTransactionCost = true;
    steps.transactionCost = 0.1;
    steps.cutWorstLosers = true;
    steps.cutWorstLosersPct = 34;
    const MyDoubleList source{0.3, -7, 1.1};
    const MyDoubleList kept = TPositionPreprocessor::keptInOriginalOrder(steps, source);
    MyDoubleList sorted = {-7, 0.3, 1.1};
    ASSERT_TRUE(TPositionPreprocessor::preprocessPositions(steps, sorted));
    EXPECT_EQ(kept, (MyDoubleList{sorted[0], sorted[1]}));

    // Through a run: the replay of 10, -20, 30, -40 with the worst loser cut is 10, -20, 30.
    TRunRequest r = request(textFile("10\n-20\n30\n-40\n"), 3, 5);
    r.preprocessing.cutWorstLosers = true;
    r.preprocessing.cutWorstLosersPct = 25;
    const TRunOutcome out = TSimulationRun::run(r, nullptr);
    ASSERT_TRUE(out.originalOrder);
    EXPECT_EQ(out.originalOrder->equity, (std::vector<double>{1000, 1010, 990, 1020}));
}

TEST_F(HistoryAndBands, PerformanceFileHistoryIsOrderedByExit) {
    TPerformanceFileWriter writer;
    // Two slots read slot by slot, each from its last position: 3, 1, 2, 4 by exit; the two
    // exits at day 20 keep the order they were read in.
    writer.addClosedPositionTable(
        {{TPerformanceFileWriter::closed(1, 0, 0, 30), TPerformanceFileWriter::closed(2, 0, 0, 20)},
         {TPerformanceFileWriter::closed(3, 0, 0, 40),
          TPerformanceFileWriter::closed(4, 0, 0, 10)}});
    TRunRequest r = request({}, 4, 3);
    r.source.kind = TSourceKind::PerformanceFile;
    r.source.fileName = m_dir.filePath(QStringLiteral("system.perf"));
    ASSERT_TRUE(writer.writeContainer(r.source.fileName));
    TPreparedPositions prepared;
    TRunOutcome failed;
    ASSERT_EQ(TSimulationRun::prepare(r, nullptr, prepared, failed), TRunOutcome::Status::Done);
    EXPECT_EQ(prepared.originalOrder, (MyDoubleList{4, 2, 1, 3}));
    EXPECT_EQ(prepared.positions, (MyDoubleList{1, 2, 3, 4}));
}

// Every trial's equity after k positions, held after a stop, from the run's own equity curves:
// the bands must be those values' percentiles by the columns' rule.
TEST_F(HistoryAndBands, BandsArePercentilesOfTheHeldEquityAtEveryPosition) {
    TRunRequest r = request(textFile("120\n-250\n80\n-60\n40\n"), 25, 37);
    r.minimumCapital = 700;  // some trials stop early
    r.plotEquityCurves = true;
    const TRunOutcome out = TSimulationRun::run(r, nullptr);
    ASSERT_EQ(out.status, TRunOutcome::Status::Done);
    ASSERT_TRUE(out.bands);
    ASSERT_GT(out.stoppedAtMinimum, 0u);
    ASSERT_LT(out.stoppedAtMinimum, 37u);
    EXPECT_EQ(out.bands->trials, 37u);
    ASSERT_EQ(out.bands->values.size(), 26u);
    for (std::size_t k = 0; k <= 25; ++k) {
        MyDoubleList atK;
        for (std::size_t t = 0; t < out.curveCount(); ++t) {
            const std::size_t begin = out.curveStart[t];
            const std::size_t length = out.curveStart[t + 1] - begin;
            atK.push_back(out.curvePoints[begin + std::min(k, length - 1)]);
        }
        std::sort(atK.begin(), atK.end());
        const std::size_t at[] = {1, 9, 18, 27, 35};  // floor(p / 100 x 37)
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(out.bands->values[k][i], atK[at[i]]) << "k " << k << " band " << i;
    }

    // The bands change nothing else the run gives.
    TRunRequest without = r;
    without.equityBands = false;
    const TRunOutcome plain = TSimulationRun::run(without, nullptr);
    EXPECT_EQ(plain.columns, out.columns);
    EXPECT_EQ(plain.curvePoints, out.curvePoints);
}

TEST_F(HistoryAndBands, AStoppedTrialHoldsItsLastEquity) {
    // One loss of 600 takes 1000 to 400, below the minimum of 500, in every trial.
    TRunRequest r = request(textFile("-600\n"), 3, 4);
    r.minimumCapital = 500;
    const TRunOutcome out = TSimulationRun::run(r, nullptr);
    ASSERT_TRUE(out.bands);
    const std::array<double, 5> start{1000, 1000, 1000, 1000, 1000};
    const std::array<double, 5> held{400, 400, 400, 400, 400};
    EXPECT_EQ(out.bands->values, (std::vector<std::array<double, 5>>{start, held, held, held}));
}

TEST(EquityBandBuilder, SelectsEachPercentileByTheColumnsRule) {
    const std::vector<double> values = {9, -3, 7, 7, 0, 12, 5, -8, 2, 4, 11};  // 11 values
    struct Case {
        std::size_t n;
        std::array<double, 5> expected;
    } cases[] = {
        {1, {9, 9, 9, 9, 9}},
        {2, {-3, -3, 9, 9, 9}},
        // sorted: -8 -3 0 2 4 5 7 7 9 11 12; indices 0, 2, 5, 8, 10
        {11, {-8, 0, 5, 9, 12}},
    };
    for (const Case& c : cases) {
        std::vector<double> some(values.begin(), values.begin() + std::ptrdiff_t(c.n));
        std::vector<double> scratch(c.n);
        EXPECT_EQ(TEquityBandBuilder::select(some.data(), c.n, scratch.data()), c.expected) << c.n;
    }

    // Many values, counted into buckets first: a spread-out set, one with a far outlier and
    // most values equal (stopped trials holding one equity), and one too wide to divide.
    std::vector<std::vector<double>> sets(4);
    for (std::size_t i = 0; i < 5000; ++i) {
        sets[0].push_back(double((i * 7919) % 5003) * 1.5 - 2000);
        sets[1].push_back(i < 3000 ? 400.0 : i == 4999 ? 1e12 : double(i % 97));
        sets[2].push_back(i % 2 ? -1.7e308 : 1.7e308);
        sets[3].push_back(double(i % 613) + (i % 2 ? 0.25 : 0));
    }
    for (std::vector<double>& set : sets) {
        std::vector<double> sorted = set;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = set.size();
        std::vector<double> scratch(n);
        const auto band = TEquityBandBuilder::select(set.data(), n, scratch.data());
        EXPECT_EQ(band, (std::array<double, 5>{sorted[n * 5 / 100], sorted[n / 4], sorted[n / 2],
                                               sorted[n * 3 / 4], sorted[n * 95 / 100]}));
    }

    // Paths longer than a block's worth, with blocks of rows moved into place.
    const std::size_t trials = 70, length = 9000;
    TEquityBandBuilder builder(trials, length);
    for (std::size_t t = 0; t < trials; ++t) {
        double* row = builder.row(t);
        const std::size_t written = t % 3 == 0 ? 5 : length;
        for (std::size_t k = 0; k < written; ++k) row[k] = double((t * 31 + k * 7) % 101);
        builder.finishRow(t, written);
    }
    const TEquityBands bands = builder.build();
    ASSERT_EQ(bands.values.size(), length);
    for (std::size_t k : {std::size_t{0}, std::size_t{4}, std::size_t{5}, length - 1}) {
        std::vector<double> atK;
        for (std::size_t t = 0; t < trials; ++t) {
            const std::size_t held = t % 3 == 0 ? std::min<std::size_t>(k, 4) : k;
            atK.push_back(double((t * 31 + held * 7) % 101));
        }
        std::sort(atK.begin(), atK.end());
        EXPECT_EQ(bands.values[k][0], atK[3]);  // floor(0.05 x 70)
        EXPECT_EQ(bands.values[k][2], atK[35]);
        EXPECT_EQ(bands.values[k][4], atK[66]);
    }
}
}  // namespace
