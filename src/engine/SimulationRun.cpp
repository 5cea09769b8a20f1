#include "SimulationRun.h"

#include <unistd.h>

#include <algorithm>
#include <new>

#include "RandomGenerator.h"
#include "ResultChartData.h"
#include "RunTitle.h"
#include "TrialRunner.h"
#include "ValueSorter.h"
#include "settings/RunSettingsReader.h"
#include "settings/SettingsForm.h"

namespace {
constexpr double kMaxResultBytes = 32.0 * 1024 * 1024 * 1024;

// What a run may take for its result columns and equity curves: half the machine's memory,
// and never more than 32 GiB. Asking for more would only end in the system killing the
// program, since allocations are not refused up front on Linux.
double resultMemoryBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 4.0 * 1024 * 1024 * 1024;
    return std::min(kMaxResultBytes,
                    static_cast<double>(pages) * static_cast<double>(pageSize) / 2);
}

TRunOutcome silent(const char* reason) {
    TRunOutcome out;
    out.status = TRunOutcome::Status::Silent;
    out.message = QLatin1String(reason);
    return out;
}

TRunOutcome refuseForMemory(TSettingsForm& form, const QString& text) {
    form.showMessage(text, MessageKind::Error, MsgButton::Abort, MsgButton::Abort);
    form.focusAndSelect(QStringLiteral("Edit_Trials"));
    TRunOutcome out;
    out.status = TRunOutcome::Status::Refused;
    out.message = text;
    return out;
}

const char* const kNoMemoryForResults = "Not enough memory for the results of so many trials";
const char* const kNoMemoryForCurves =
    "Not enough memory for the equity curves of so many trials and positions; "
    "switch off equity curves plotting or lower the trials";
}  // namespace

TRunOutcome TSimulationRun::run(TSettingsForm& form, TPlatformLink* platform) {
    RunSettings s;
    QString message;
    switch (TRunSettingsReader::readRunSettings(form, s, platform, &message)) {
        case TRunSettingsReader::Result::Ok:
            break;
        case TRunSettingsReader::Result::Refused: {
            TRunOutcome out;
            out.status = TRunOutcome::Status::Refused;
            out.message = message;
            return out;
        }
        case TRunSettingsReader::Result::Unusable:
            return silent("A pre-processing value is unusable");
    }
    if (s.Trials < 1 || s.PositionsPerTrial < 1) return silent("Nothing to run");
    if (s.StartingCapital < s.MinimumCapital)
        return silent("Starting capital is below minimum capital");
    if (s.Positions.empty()) return silent("Pre-processing left no positions");

    const double trials = s.Trials;
    const double budget = resultMemoryBudget();
    const double columnBytes = 6 * trials * sizeof(double);
    if (columnBytes > budget) return refuseForMemory(form, QLatin1String(kNoMemoryForResults));
    const double curveBytes =
        s.PlotEquityCurves
            ? (trials * (static_cast<double>(s.PositionsPerTrial) + 1) + trials + 1) *
                  sizeof(double)
            : 0;
    if (columnBytes + curveBytes > budget)
        return refuseForMemory(form, QLatin1String(kNoMemoryForCurves));

    TRunOutcome out;
    const std::size_t n = static_cast<std::size_t>(s.Trials);
    try {
        out.terminalEquity.resize(n);
        out.maxDrawdown.resize(n);
        out.maxDrawdownPct.resize(n);
        out.longestWinRun.resize(n);
        out.longestLossRun.resize(n);
        out.worstEquity.resize(n);
    } catch (const std::bad_alloc&) {
        return refuseForMemory(form, QLatin1String(kNoMemoryForResults));
    }
    if (s.PlotEquityCurves) {
        try {
            out.curvePoints.reserve(n * (static_cast<std::size_t>(s.PositionsPerTrial) + 1));
            out.curveStart.reserve(n + 1);
        } catch (const std::bad_alloc&) {
            return refuseForMemory(form, QLatin1String(kNoMemoryForCurves));
        }
        out.hasEquityCurves = true;
        out.curveStart.push_back(0);
    }

    int progress = 0;
    form.setProgress(progress);
    TRandomGenerator rng(TRandomGenerator::runSeed(s.UseFixedSeed, s.SeedValue));
    std::vector<double>* curve = s.PlotEquityCurves ? &out.curvePoints : nullptr;
    for (qint32 i = 0; i < s.Trials; ++i) {
        const TrialResult r = TTrialRunner::runTrial(
            s.PositionsPerTrial, s.Sizing, s.StartingCapital, s.MinimumCapital, s.Positions.data(),
            s.Positions.size(), rng, curve);
        out.terminalEquity[i] = r.terminalEquity;
        out.maxDrawdown[i] = r.maxDrawdown;
        out.maxDrawdownPct[i] = r.maxDrawdownPct;
        out.longestWinRun[i] = r.longestWinRun;
        out.longestLossRun[i] = r.longestLossRun;
        out.worstEquity[i] = r.worstEquity;
        if (curve) out.curveStart.push_back(out.curvePoints.size());
        const int p = static_cast<int>(static_cast<qint64>(i) * 100 / s.Trials);
        if (progress < p) {
            progress = p;
            form.setProgress(progress);
        }
    }

    out.title = TRunTitle::now();
    for (MyDoubleList* column : {&out.terminalEquity, &out.maxDrawdown, &out.maxDrawdownPct,
                                 &out.longestWinRun, &out.longestLossRun, &out.worstEquity})
        TValueSorter::sortValues(*column);
    out.histogram = TResultChartData::positionHistogram(s.Positions);

    out.status = TRunOutcome::Status::Done;
    out.trials = s.Trials;
    out.positionsPerTrial = s.PositionsPerTrial;
    out.startingCapital = s.StartingCapital;
    out.minimumCapital = s.MinimumCapital;
    out.sourceDays = s.SourceDays;
    out.positions = std::move(s.Positions);
    return out;
}
