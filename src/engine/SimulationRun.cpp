#include "SimulationRun.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>

#include "PositionPreprocessor.h"
#include "PositionSource.h"
#include "RandomGenerator.h"
#include "ResultChartData.h"
#include "RunTitle.h"
#include "TrialRunner.h"
#include "ValueSorter.h"

namespace {
constexpr double kMaxResultBytes = 32.0 * 1024 * 1024 * 1024;

}  // namespace

// Half the machine's memory, and never more than 32 GiB. Asking for more would only end in
// the system killing the program, since allocations are not refused up front on Linux.
double TSimulationRun::resultMemoryBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 4.0 * 1024 * 1024 * 1024;
    return std::min(kMaxResultBytes,
                    static_cast<double>(pages) * static_cast<double>(pageSize) / 2);
}

namespace {

TRunOutcome silent(const char* reason) {
    TRunOutcome out;
    out.status = TRunOutcome::Status::Silent;
    out.message = QLatin1String(reason);
    return out;
}

TRunOutcome refused(TRunFailure failure) {
    TRunOutcome out;
    out.status = TRunOutcome::Status::Refused;
    out.message = failure.message;
    out.failure = std::move(failure);
    return out;
}

TRunOutcome refuseForMemory(const char* text) {
    return refused(TRunFailure{QLatin1String(text), TRunFailure::Field::Trials, false, {}});
}

const char* const kNoMemoryForResults = "Not enough memory for the results of so many trials";
const char* const kNoMemoryForOneCurve =
    "Not enough memory for the equity curves of so many positions per trial; "
    "switch off equity curves plotting or lower the positions per trial";
const char* const kResultsOverflowed =
    "The results overflowed: the positions or sizes are too large to simulate";
const char* const kNoMemoryForCurves =
    "Not enough memory for the equity curves of so many trials and positions; "
    "switch off equity curves plotting or lower the trials";
}  // namespace

TRunOutcome::Status TSimulationRun::prepare(const TRunRequest& request, TPlatformLink* platform,
                                            TPreparedPositions& prepared, TRunOutcome& failed) {
    TRunFailure failure;
    if (!TPositionSource::loadSourcePositions(request.source, platform, prepared.positions,
                                              prepared.sourceDays, failure, &prepared.warning)) {
        failed = refused(std::move(failure));
        return failed.status;
    }
    if (prepared.positions.empty()) {
        failed = refused(TPositionSource::emptyListFailure());
        return failed.status;
    }
    TValueSorter::sortValues(prepared.positions);
    if (!TPositionPreprocessor::preprocessPositions(request.preprocessing, prepared.positions)) {
        failed = silent("A pre-processing value is unusable");
        return failed.status;
    }
    return TRunOutcome::Status::Done;
}

TRunOutcome TSimulationRun::run(const TRunRequest& request, TPlatformLink* platform,
                                const Progress& progress) {
    TPreparedPositions prepared;
    TRunOutcome failed;
    if (prepare(request, platform, prepared, failed) != TRunOutcome::Status::Done) return failed;
    TRunOutcome outcome = runPrepared(request, prepared, progress);
    outcome.warning = prepared.warning;
    return outcome;
}

TRunOutcome TSimulationRun::runPrepared(const TRunRequest& s, const TPreparedPositions& prepared,
                                        const Progress& progress) {
    if (s.trials < 1 || s.positionsPerTrial < 1) return silent("Nothing to run");
    if (s.startingCapital < s.minimumCapital)
        return silent("Starting capital is below minimum capital");
    if (prepared.positions.empty()) return silent("Pre-processing left no positions");

    const double trials = s.trials;
    const double budget = resultMemoryBudget();
    const double columnBytes = double(kResultColumnCount) * trials * sizeof(double);
    if (columnBytes > budget) return refuseForMemory(kNoMemoryForResults);
    const double curveBytes =
        s.plotEquityCurves
            ? (trials * (static_cast<double>(s.positionsPerTrial) + 1) + trials + 1) *
                  sizeof(double)
            : 0;
    if (columnBytes + curveBytes > budget) {
        // When one trial's curve alone is too large, fewer trials would not help.
        const double oneCurveBytes =
            (static_cast<double>(s.positionsPerTrial) + 3) * sizeof(double);
        if (oneCurveBytes > budget)
            return refused(TRunFailure{QLatin1String(kNoMemoryForOneCurve),
                                       TRunFailure::Field::PositionsPerTrial,
                                       false,
                                       {}});
        return refuseForMemory(kNoMemoryForCurves);
    }

    TRunOutcome out;
    const std::size_t n = static_cast<std::size_t>(s.trials);
    try {
        for (MyDoubleList& column : out.columns) column.resize(n);
    } catch (const std::bad_alloc&) {
        return refuseForMemory(kNoMemoryForResults);
    }
    if (s.plotEquityCurves) {
        try {
            out.curvePoints.reserve(n * (static_cast<std::size_t>(s.positionsPerTrial) + 1));
            out.curveStart.reserve(n + 1);
        } catch (const std::bad_alloc&) {
            return refuseForMemory(kNoMemoryForCurves);
        }
        out.hasEquityCurves = true;
        out.curveStart.push_back(0);
    }

    using C = TResultColumn;
    double* const terminalEquity = out.column(C::TerminalEquity).data();
    double* const maxDrawdown = out.column(C::MaxDrawdown).data();
    double* const maxDrawdownPct = out.column(C::MaxDrawdownPct).data();
    double* const longestWinRun = out.column(C::LongestWinRun).data();
    double* const longestLossRun = out.column(C::LongestLossRun).data();
    double* const worstEquity = out.column(C::WorstEquity).data();
    const MyDoubleList& positions = prepared.positions;

    const auto started = std::chrono::steady_clock::now();
    int percent = 0;
    if (progress) progress(percent);
    const quint32 seed = TRandomGenerator::runSeed(s.useFixedSeed, s.seedValue);
    TRandomGenerator rng(seed);
    std::vector<double>* curve = s.plotEquityCurves ? &out.curvePoints : nullptr;
    for (qint32 i = 0; i < s.trials; ++i) {
        const TrialResult r = TTrialRunner::runTrial(
            s.positionsPerTrial, s.sizing, s.startingCapital, s.minimumCapital, positions.data(),
            positions.size(), rng, curve);
        terminalEquity[i] = r.terminalEquity;
        maxDrawdown[i] = r.maxDrawdown;
        maxDrawdownPct[i] = r.maxDrawdownPct;
        longestWinRun[i] = r.longestWinRun;
        longestLossRun[i] = r.longestLossRun;
        worstEquity[i] = r.worstEquity;
        if (curve) out.curveStart.push_back(out.curvePoints.size());
        const int p = static_cast<int>(static_cast<qint64>(i) * 100 / s.trials);
        if (percent < p) {
            percent = p;
            if (progress) progress(percent);
        }
    }

    // Sizes or returns so large that equity overflows give infinities and NaN, whose order
    // and percentiles mean nothing: refuse rather than show them as results.
    for (const MyDoubleList& column : out.columns) {
        if (!std::all_of(column.begin(), column.end(), [](double v) { return std::isfinite(v); }))
            return refused(TRunFailure{QLatin1String(kResultsOverflowed), {}, false, {}});
    }

    out.title = TRunTitle::now();
    for (C c : {C::TerminalEquity, C::MaxDrawdown, C::MaxDrawdownPct, C::LongestWinRun,
                C::LongestLossRun, C::WorstEquity})
        TValueSorter::sortValues(out.column(c));
    // Equity less a constant keeps its order, so the profit column is sorted too.
    MyDoubleList& profit = out.column(C::TerminalProfit);
    const MyDoubleList& equity = out.column(C::TerminalEquity);
    for (std::size_t i = 0; i < n; ++i) profit[i] = equity[i] - s.startingCapital;
    out.stoppedAtMinimum = static_cast<std::size_t>(std::count_if(
        equity.begin(), equity.end(), [&s](double e) { return e <= s.minimumCapital; }));
    out.elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    const auto unchanged = [&s](double v) { return v == s.startingCapital; };
    out.noPositionChangedEquity =
        std::any_of(positions.begin(), positions.end(), [](double p) { return p != 0; }) &&
        std::all_of(equity.begin(), equity.end(), unchanged) &&
        std::all_of(out.column(C::WorstEquity).begin(), out.column(C::WorstEquity).end(),
                    unchanged);
    out.histogram = TResultChartData::positionHistogram(positions);

    out.status = TRunOutcome::Status::Done;
    out.seed = static_cast<qint32>(seed);
    out.trials = s.trials;
    out.positionsPerTrial = s.positionsPerTrial;
    out.startingCapital = s.startingCapital;
    out.minimumCapital = s.minimumCapital;
    out.sourceDays = prepared.sourceDays;
    out.positions = positions;
    return out;
}
