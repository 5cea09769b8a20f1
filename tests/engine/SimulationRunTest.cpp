/*
 * Exercises a whole simulation run: preparing positions from a source, running trials from a
 * request, and what the outcome reports. staticRequest is the request each test starts from: 300
 * trials of 200 positions on a static model, one fixed contract, capital 10000 with a minimum of
 * 9000, and fixed seed 7. The tests compare run with runPrepared, then check the recorded seed,
 * the derived columns and progress, the refusal messages and the field each names, cancellation
 * through an atomic stop flag, and the warnings and failures that come from the data source.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>

#include "engine/SimulationRun.h"

namespace {
TRunRequest staticRequest() {
    TRunRequest r;
    r.positionsPerTrial = 200;
    r.trials = 300;
    r.startingCapital = 10000;
    r.minimumCapital = 9000;
    r.sizing.Model = SizingFixed;
    r.sizing.FixedContracts = 1;
    r.source.kind = TSourceKind::StaticModel;
    r.source.model = {45, 55, 100, 100};
    // A fixed seed makes two runs of the same request give equal columns, which most comparisons
    // below rely on.
    r.useFixedSeed = true;
    r.seedValue = 7;
    return r;
}

TEST(SimulationRun, PreparedPositionsServeManyRunsWithoutTheSource) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-120\r\n80\r\n35\r\n-40\r\n150\r\n");
    file.close();

    TRunRequest request = staticRequest();
    // The aggregate sets the kind and the file name, and leaves the three later fields defaulted.
    request.source = TSourceSpec{TSourceKind::TextFile, path, {}, {}, {}};
    TPreparedPositions prepared;
    TRunOutcome failed;
    ASSERT_EQ(TSimulationRun::prepare(request, nullptr, prepared, failed),
              TRunOutcome::Status::Done);
    // prepare keeps the parsed positions sorted ascending, not in file order.
    EXPECT_EQ(prepared.positions, (MyDoubleList{-120, -40, 35, 80, 150}));

    // Each varied request gives what a whole run of it gives, also once the file is gone.
    std::vector<TRunRequest> variants;
    for (double contracts : {1.0, 2.0, 3.0}) {
        TRunRequest v = request;
        v.sizing.FixedContracts = contracts;
        variants.push_back(v);
    }
    std::vector<TRunOutcome> whole;
    for (const TRunRequest& v : variants) whole.push_back(TSimulationRun::run(v, nullptr));
    // Removing the file means runPrepared can only use the positions it already holds, while a
    // fresh run of the request now fails on the positions file field.
    ASSERT_TRUE(QFile::remove(path));
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const TRunOutcome again = TSimulationRun::runPrepared(variants[i], prepared);
        ASSERT_EQ(again.status, TRunOutcome::Status::Done);
        EXPECT_EQ(again.columns, whole[i].columns) << i;
    }
    // Changing the contracts changes the drawdowns, so the equalities above do not hold trivially.
    EXPECT_NE(whole[0].column(TResultColumn::MaxDrawdown),
              whole[2].column(TResultColumn::MaxDrawdown));
    EXPECT_EQ(TSimulationRun::run(request, nullptr).failure.field,
              TRunFailure::Field::PositionsFile);
}

TEST(SimulationRun, TheRecordedSeedRepeatsTheRun) {
    TRunRequest request = staticRequest();
    // Without a fixed seed the run picks its own seed and records it, and typing that seed back in
    // repeats the columns.
    request.useFixedSeed = false;
    const TRunOutcome first = TSimulationRun::run(request, nullptr);
    ASSERT_EQ(first.status, TRunOutcome::Status::Done);
    request.useFixedSeed = true;
    request.seedValue = first.seed;
    EXPECT_EQ(TSimulationRun::run(request, nullptr).columns, first.columns);

    request.seedValue = -123456789;  // negative seeds are recorded as typed
    EXPECT_EQ(TSimulationRun::run(request, nullptr).seed, -123456789);
}

TEST(SimulationRun, DerivedResultsAreComputedOnce) {
    const TRunRequest request = staticRequest();
    int lastProgress = -1;
    const TRunOutcome out =
        TSimulationRun::run(request, nullptr, [&lastProgress](int p) { lastProgress = p; });
    ASSERT_EQ(out.status, TRunOutcome::Status::Done);
    EXPECT_EQ(lastProgress, 99);
    const MyDoubleList& equity = out.column(TResultColumn::TerminalEquity);
    const MyDoubleList& profit = out.column(TResultColumn::TerminalProfit);
    ASSERT_EQ(profit.size(), equity.size());
    std::size_t stopped = 0;
    for (std::size_t i = 0; i < equity.size(); ++i) {
        // Profit is terminal equity less the 10000 starting capital, and a trial ending at or
        // below 9000 counts as stopped at the minimum.
        EXPECT_EQ(profit[i], equity[i] - 10000);
        if (equity[i] <= 9000) ++stopped;
    }
    EXPECT_GT(stopped, 0u);
    EXPECT_EQ(out.stoppedAtMinimum, stopped);
    // percentile reads the element at floor(50 / 100 * 300) = 150 directly.
    EXPECT_EQ(out.percentile(TResultColumn::TerminalProfit, 50), profit[150]);
}

// Each case changes one setting and expects a refusal with that message, field and emptySource.
// The outcome's message copies the failure's message, and no results are filled.
TEST(SimulationRun, RefusalsSayWhichSettingTheyAreAbout) {
    const struct {
        const char* name;
        void (*change)(TRunRequest&);
        const char* message;
        TRunFailure::Field field;
        bool emptySource;
    } cases[] = {
        {"text file name empty",
         [](TRunRequest& r) {
             // A file name of only a space counts as empty.
             r.source = TSourceSpec{TSourceKind::TextFile, QStringLiteral(" "), {}, {}, {}};
         },
         "Text File field is empty", TRunFailure::Field::PositionsFile, false},
        {"performance file missing",
         [](TRunRequest& r) {
             r.source = TSourceSpec{
                 TSourceKind::PerformanceFile, QStringLiteral("/nonexistent/x.perf"), {}, {}, {}};
         },
         "System Performance File specified does not exist", TRunFailure::Field::PerformanceFile,
         false},
        {"no chart or system", [](TRunRequest& r) { r.source.kind = TSourceKind::ChartSystem; },
         "Chart and System name are empty", TRunFailure::Field::Chart, false},
        {"platform not running",
         [](TRunRequest& r) {
             // With a chart named, the refusal moves from the empty-name check to the data
             // request, and it names no field.
             r.source = TSourceSpec{TSourceKind::ChartSystem, {}, QStringLiteral("ES"), {}, {}};
         },
         "Cannot obtain data when Corvantis is not running", TRunFailure::Field::None, false},
        {"winners out of range", [](TRunRequest& r) { r.source.model.winnersPct = 101; },
         "Winning Percentage must be integer from 0 to 100", TRunFailure::Field::None, false},
        {"losing amount unconverted",
         [](TRunRequest& r) { r.source.model.losingAmount = std::nan(""); },
         "Losing Amount must be real number", TRunFailure::Field::None, false},
        {"no source", [](TRunRequest& r) { r.source.kind = TSourceKind::None; },
         "Data source positions list is empty", TRunFailure::Field::None, true},
        {"equity overflows",
         [](TRunRequest& r) {
             // 1e300 amounts times 1e10 contracts go past the largest double, so the run is
             // refused as overflowed.
             r.source.model = {50, 50, 1e300, 1e300};
             r.sizing.FixedContracts = 1e10;
         },
         "The results overflowed: the positions or sizes are too large to simulate",
         TRunFailure::Field::None, false},
        {"results beyond memory", [](TRunRequest& r) { r.trials = 2147483647; },
         "Not enough memory for the results of so many trials", TRunFailure::Field::Trials, false},
    };
    for (const auto& c : cases) {
        TRunRequest request = staticRequest();
        c.change(request);
        const TRunOutcome out = TSimulationRun::run(request, nullptr);
        EXPECT_EQ(out.status, TRunOutcome::Status::Refused) << c.name;
        EXPECT_EQ(out.failure.message, QLatin1String(c.message)) << c.name;
        EXPECT_EQ(out.message, out.failure.message) << c.name;
        EXPECT_EQ(out.failure.field, c.field) << c.name;
        EXPECT_EQ(out.failure.emptySource, c.emptySource) << c.name;
        EXPECT_TRUE(out.column(TResultColumn::TerminalEquity).empty()) << c.name;
    }

    // A NaN unit value ends the run as Silent, with no refusal message checked.
    TRunRequest unusable = staticRequest();
    unusable.preprocessing.applyUnitValue = true;
    unusable.preprocessing.unitValue = std::nan("");
    EXPECT_EQ(TSimulationRun::run(unusable, nullptr).status, TRunOutcome::Status::Silent);
}
// A stop set part-way ends the run as Cancelled with nothing else filled, in every mode; a flag
// that is never set changes nothing.
TEST(SimulationRun, AStopPartWayCancelsTheRunInEveryMode) {
    // An original order is given so that Blocks mode can run on the same prepared positions.
    TPreparedPositions prepared;
    prepared.positions = {-120, -40, 0, 35, 80, 150};
    prepared.hasOriginalOrder = true;
    prepared.originalOrder = {35, -120, 150, 0, -40, 80};
    const struct {
        const char* name;
        TResampling mode;
        int threads;
    } cases[] = {
        {"serial loop", TResampling::Replacement, 1},
        {"parallel", TResampling::Replacement, 2},
        {"shuffle", TResampling::Shuffle, 0},
        {"blocks", TResampling::Blocks, 0},
    };
    for (const auto& c : cases) {
        TRunRequest request = staticRequest();
        // 20000 trials leave the stop, set at progress 20, far from the last trial.
        request.trials = 20000;
        request.minimumCapital = 0;
        // Bands are requested, so their absence after the stop shows that cancelling skips them.
        request.equityBands = true;
        request.resampling = c.mode;
        request.blockLength = 2;
        request.threads = c.threads;

        // A stop flag that stays false must give the same columns as passing no flag.
        std::atomic<bool> never{false};
        const TRunOutcome plain = TSimulationRun::runPrepared(request, prepared);
        const TRunOutcome unstopped = TSimulationRun::runPrepared(request, prepared, {}, &never);
        ASSERT_EQ(unstopped.status, TRunOutcome::Status::Done) << c.name;
        EXPECT_EQ(unstopped.columns, plain.columns) << c.name;

        std::atomic<bool> stop{false};
        int highest = 0;
        const TRunOutcome out = TSimulationRun::runPrepared(
            request, prepared,
            [&](int p) {
                highest = std::max(highest, p);
                // The callback sets the stop once progress reaches 20, and highest keeps the
                // largest progress reported.
                if (p >= 20) stop = true;
            },
            &stop);
        EXPECT_EQ(out.status, TRunOutcome::Status::Cancelled) << c.name;
        EXPECT_EQ(out.message, QStringLiteral("Run cancelled")) << c.name;
        EXPECT_TRUE(out.column(TResultColumn::TerminalEquity).empty()) << c.name;
        EXPECT_FALSE(out.bands) << c.name;
        EXPECT_TRUE(out.title.isEmpty()) << c.name;
        // The trials ended soon after the stop, not at the last one. (On two threads the
        // reporting thread may fall behind the other one, which sees the stop only once it is set.)
        if (c.threads != 2) {
            EXPECT_LT(highest, 50) << c.name;
        }
    }
}
}  // namespace

namespace {

// The data source's words reach the run: a positions file whose lines are mostly not numbers
// gives a warning beside the results, and a container that cannot be inflated for want of a
// temporary folder names the folder instead of blaming the performance file.
TEST(SimulationRun, DataSourceWarningsAndTemporaryFolderFailures) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("mostly-text.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two of the five lines are numbers, so the run goes on with 2 positions and a warning that
    // counts the other 3.
    file.write("10\r\n-5\r\nprofit\r\nloss\r\nn/a\r\n");
    file.close();
    TRunRequest request = staticRequest();
    request.source = TSourceSpec{TSourceKind::TextFile, text, {}, {}, {}};
    const TRunOutcome warned = TSimulationRun::run(request, nullptr);
    EXPECT_EQ(warned.status, TRunOutcome::Status::Done);
    EXPECT_EQ(warned.positions.size(), 2u);
    EXPECT_TRUE(warned.warning.contains(QStringLiteral("3 of 5 lines")))
        << warned.warning.toStdString();

    const QString container = dir.filePath(QStringLiteral("c.perf"));
    // A compressed container from the samples has to be inflated into the temporary folder before
    // it can be read.
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(VARSOLO_SOURCE_DIR "/samples/trend-system-compressed.perf"), container));
    // TMPDIR is saved, then pointed at a folder that does not exist. It is restored right after
    // the run, and unset again if it was unset, so the rest of the test process sees the original
    // value.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.filePath(QStringLiteral("gone")).toLocal8Bit());
    request.source = TSourceSpec{TSourceKind::PerformanceFile, container, {}, {}, {}};
    const TRunOutcome refused = TSimulationRun::run(request, nullptr);
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    EXPECT_EQ(refused.status, TRunOutcome::Status::Refused);
    // The refusal names the missing folder and no field, instead of the performance file.
    EXPECT_TRUE(refused.failure.message.contains(dir.filePath(QStringLiteral("gone"))))
        << refused.failure.message.toStdString();
    EXPECT_EQ(refused.failure.field, TRunFailure::Field::None);
}

}  // namespace
