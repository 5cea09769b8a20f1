/*
 * Carries a run from its request to a TRunOutcome. load reads the source and refuses an empty one.
 * prepareLoaded sorts and pre-processes the positions, and also keeps them in source order when
 * the source has an order. runPrepared then takes TPreparedRun's steps in order: check,
 * planMemory, allocate, runTrials and finish. Any step before finish may end the run with a
 * Silent, Refused or Cancelled outcome. The steps share the prepared run's fields, so a step
 * called early would read an unset budget, unset outputs or an unset seed.
 */
#include "SimulationRun.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <new>
#include <optional>

#include "ColumnSorter.h"
#include "EquityBandBuilder.h"
#include "ParallelTrials.h"
#include "PositionPreprocessor.h"
#include "PositionSource.h"
#include "RandomGenerator.h"
#include "ResultChartData.h"
#include "RunTitle.h"
#include "TrialRunner.h"
#include "ValueSorter.h"

namespace {
constexpr double kMaxResultBytes = 32.0 * 1024 * 1024 * 1024;
// The equity bands come from at most this many equity values, so from fewer trials when the
// trials are long.
constexpr double kMaxBandValues = 50'000'000;

}  // namespace

// Half the machine's memory, and never more than 32 GiB. Asking for more would only end in
// the system killing the program, since allocations are not refused up front on Linux.
double TSimulationRun::resultMemoryBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When sysconf cannot report the memory size, the budget falls back to 4 GiB.
    if (pages <= 0 || pageSize <= 0) return 4.0 * 1024 * 1024 * 1024;
    // For example, 16 GiB of memory gives an 8 GiB budget, and 128 GiB gives the 32 GiB cap.
    return std::min(kMaxResultBytes,
                    static_cast<double>(pages) * static_cast<double>(pageSize) / 2);
}

namespace {

TRunOutcome silent(const char* reason) {
    TRunOutcome out;
    out.status = TRunOutcome::Status::Silent;
    // A Silent outcome carries its reason only here, for the command line.
    out.message = QLatin1String(reason);
    return out;
}

TRunOutcome refused(TRunFailure failure) {
    TRunOutcome out;
    out.status = TRunOutcome::Status::Refused;
    // The message is copied out before failure is moved into the outcome.
    out.message = failure.message;
    out.failure = std::move(failure);
    return out;
}

TRunOutcome cancelled() {
    TRunOutcome out;
    out.status = TRunOutcome::Status::Cancelled;
    out.message = QStringLiteral("Run cancelled");
    return out;
}

bool stopped(const std::atomic<bool>* stop) {
    // A null stop means the run cannot be cancelled; relaxed order is enough for a flag that is
    // only polled.
    return stop && stop->load(std::memory_order_relaxed);
}

TRunOutcome refuseForMemory(const char* text) {
    // Memory refusals point at Trials, since fewer trials need less memory.
    return refused(TRunFailure{QLatin1String(text), TRunFailure::Field::Trials, false, {}});
}

const char* const kNoMemoryForResults = "Not enough memory for the results of so many trials";
const char* const kNoMemoryForOneCurve =
    "Not enough memory for the equity curves of so many positions per trial; "
    "switch off equity curves plotting or lower the positions per trial";
const char* const kResultsOverflowed =
    "The results overflowed: the positions or sizes are too large to simulate";
const char* const kBlocksNeedOrder = "Block resampling needs positions in their original order";
const char* const kBlockLengthRange = "Block Length must be a real number of at least 1";
const char* const kNoMemoryForCurves =
    "Not enough memory for the equity curves of so many trials and positions; "
    "switch off equity curves plotting or lower the trials";
}  // namespace

namespace {
// What the request's trials share, drawing from list.
TTrialSetup setupFor(const TRunRequest& s, const MyDoubleList& list) {
    TTrialSetup setup;
    setup.positionsPerTrial = s.positionsPerTrial;
    setup.sizing = s.sizing;
    setup.startingCapital = s.startingCapital;
    setup.minimumCapital = s.minimumCapital;
    // setup holds a pointer into list's storage, so list must stay alive and unchanged while the
    // trials use it.
    setup.positions = list.data();
    assert(list.size() <= std::size_t{0xFFFFFFFFu});
    // The trials take the count as 32 bits; the assert checks in debug builds that the list fits.
    setup.count = static_cast<quint32>(list.size());
    return setup;
}

// The history replayed once in its own order, and where each of its results falls among the
// run's sorted columns. Absent when the replay's equity overflows.
std::optional<TOriginalOrderReplay> replayInOrder(const TRunRequest& s, const MyDoubleList& list,
                                                  const TRunOutcome& out) {
    TOriginalOrderReplay replay;
    // The equity after 0 .. positions per trial positions: one value more than the positions.
    const std::size_t pathLength = static_cast<std::size_t>(s.positionsPerTrial) + 1;
    if (out.bands) replay.equity.resize(pathLength);
    // Without bands the path stays empty and runInOrder gets null.
    double* const path = out.bands ? replay.equity.data() : nullptr;
    const TrialResult r = TTrialRunner::runInOrder(setupFor(s, list), path);
    if (path) {
        const std::size_t written = static_cast<std::size_t>(r.positionsTaken) + 1;
        // A replay that stopped at the minimum capital wrote positionsTaken + 1 values, and the
        // rest repeat the last one: a stop after 40 of 100 positions fills path[41..100] with
        // path[40].
        std::fill(path + written, path + pathLength, path[written - 1]);
    }
    using C = TResultColumn;
    const auto set = [&replay](C c, double v) { replay.values[std::size_t(c)] = v; };
    set(C::TerminalEquity, r.terminalEquity);
    set(C::TerminalProfit, r.terminalEquity - s.startingCapital);
    set(C::MaxDrawdown, r.maxDrawdown);
    set(C::MaxDrawdownPct, r.maxDrawdownPct);
    set(C::LongestWinRun, r.longestWinRun);
    set(C::LongestLossRun, r.longestLossRun);
    set(C::WorstEquity, r.worstEquity);
    for (std::size_t c = 0; c < kResultColumnCount; ++c) {
        // One non-finite result, from overflowing equity, drops the whole replay.
        if (!std::isfinite(replay.values[c])) return std::nullopt;
        const MyDoubleList& sorted = out.columns[c];
        const auto atOrBelow =
            std::upper_bound(sorted.begin(), sorted.end(), replay.values[c]) - sorted.begin();
        // upper_bound counts the values at or below the replay's: a column 1, 2, 2, 5 and a value
        // of 2 give a rank of 100 x 3 / 4 = 75. The column holds one value per trial, and check
        // refused fewer than one trial.
        replay.percentileRank[c] = 100.0 * double(atOrBelow) / double(sorted.size());
    }
    return replay;
}
}  // namespace

TRunOutcome::Status TSimulationRun::load(const TRunRequest& request, TPlatformLink* platform,
                                         TLoadedSource& loaded, TRunOutcome& failed) {
    TRunFailure failure;
    // loaded is reset first, so a refusal leaves no positions from an earlier call.
    loaded = TLoadedSource{};
    if (!TPositionSource::loadSourcePositions(request.source, platform, loaded.positions,
                                              loaded.sourceDays, failure, &loaded.warning)) {
        failed = refused(std::move(failure));
        return failed.status;
    }
    // A source that loads without error but gives no positions is still refused, with the
    // empty-source failure.
    if (loaded.positions.empty()) {
        failed = refused(TPositionSource::emptyListFailure());
        return failed.status;
    }
    // The kind is set only after a good load; prepareLoaded uses it to tell whether the positions
    // have an order.
    loaded.kind = request.source.kind;
    return TRunOutcome::Status::Done;
}

TRunOutcome::Status TSimulationRun::prepare(const TRunRequest& request, TPlatformLink* platform,
                                            TPreparedPositions& prepared, TRunOutcome& failed) {
    TLoadedSource loaded;
    const TRunOutcome::Status status = load(request, platform, loaded, failed);
    if (status != TRunOutcome::Status::Done) return status;
    return prepareLoaded(request.preprocessing, loaded, prepared, failed);
}

TRunOutcome::Status TSimulationRun::prepareLoaded(const TPreprocessing& preprocessing,
                                                  const TLoadedSource& loaded,
                                                  TPreparedPositions& prepared,
                                                  TRunOutcome& failed) {
    prepared = TPreparedPositions{};
    prepared.positions = loaded.positions;
    prepared.sourceDays = loaded.sourceDays;
    prepared.warning = loaded.warning;
    prepared.hasOriginalOrder = loaded.kind != TSourceKind::StaticModel;
    // The unsorted copy must be taken before the sort below, which reorders the positions in
    // place.
    const MyDoubleList inSourceOrder =
        prepared.hasOriginalOrder ? prepared.positions : MyDoubleList();
    TValueSorter::sortValues(prepared.positions);
    // A false return means a pre-processing value is unusable, and the run ends silently with that
    // reason.
    if (!TPositionPreprocessor::preprocessPositions(preprocessing, prepared.positions)) {
        failed = silent("A pre-processing value is unusable");
        return failed.status;
    }
    if (prepared.hasOriginalOrder) {
        // The ordered list is pre-processed from the unsorted copy with the same settings.
        // Dependence is diagnosed only when that list is non-empty; check diagnoses it itself when
        // it is missing.
        prepared.originalOrder =
            TPositionPreprocessor::keptInOriginalOrder(preprocessing, inSourceOrder);
        if (!prepared.originalOrder.empty())
            prepared.dependence = TDependenceDiagnostics::diagnose(prepared.originalOrder);
    }
    return TRunOutcome::Status::Done;
}

TRunOutcome TSimulationRun::run(const TRunRequest& request, TPlatformLink* platform,
                                const Progress& progress, const std::atomic<bool>* stop) {
    TPreparedPositions prepared;
    TRunOutcome failed;
    if (prepare(request, platform, prepared, failed) != TRunOutcome::Status::Done) return failed;
    TRunOutcome outcome = runPrepared(request, prepared, progress, stop);
    // runPrepared does not copy prepared.warning, so run sets it on whatever outcome comes back, a
    // refused or cancelled one included.
    outcome.warning = prepared.warning;
    return outcome;
}

// runPrepared's steps, in order; each that may end the run returns the outcome it ends with,
// or nothing to go on.
class TSimulationRun::TPreparedRun {
  public:
    // Holds only references: request and prepared must outlive the prepared run, and finish copies
    // out what the outcome keeps.
    TPreparedRun(const TRunRequest& request, const TPreparedPositions& prepared)
        : m_request(request), m_prepared(prepared) {}

    // The request's figures and the block length against the positions.
    std::optional<TRunOutcome> check();
    // The result columns and curves against the memory budget.
    std::optional<TRunOutcome> planMemory();
    // The result columns, room for the curves and the equity bands, which shrink to the
    // memory left rather than refuse the run.
    std::optional<TRunOutcome> allocate();
    std::optional<TRunOutcome> runTrials(const Progress& progress, const std::atomic<bool>* stop);
    // Sorted columns, bands, the history's replay and the run's figures.
    TRunOutcome finish(const std::atomic<bool>* stop);

  private:
    // The trials of the Shuffle and Blocks modes, serially, into the same outputs the parallel
    // trials fill.
    void runResampled(const Progress& progress, const std::atomic<bool>* stop);

    const TRunRequest& m_request;
    const TPreparedPositions& m_prepared;
    // True when the positions have an order and pre-processing kept some of them in it; Blocks and
    // the replay need it.
    bool m_ordered = false;
    // Set whenever m_ordered is, from prepared or diagnosed in check.
    std::optional<TDependence> m_dependence;
    double m_blockLength = 0;
    double m_budget = 0;  // bytes
    double m_columnBytes = 0;
    double m_curveBytes = 0;
    // Absent when bands were not asked for or did not fit.
    std::optional<TEquityBandBuilder> m_bands;
    TRunOutcome m_out;
    // Scratch list a shuffled trial reorders; it is sized only in Shuffle mode.
    MyDoubleList m_shuffled;
    TTrialOutputs m_outputs;
    int m_threads = 1;
    // The generator's starting state, drawn in runTrials and reported as the outcome's seed.
    quint32 m_seed = 0;
    std::chrono::steady_clock::time_point m_started;
};

std::optional<TRunOutcome> TSimulationRun::TPreparedRun::check() {
    const TRunRequest& s = m_request;
    // These three checks end the run silently, before anything is allocated.
    if (s.trials < 1 || s.positionsPerTrial < 1) return silent("Nothing to run");
    if (s.startingCapital < s.minimumCapital)
        return silent("Starting capital is below minimum capital");
    if (m_prepared.positions.empty()) return silent("Pre-processing left no positions");
    m_ordered = m_prepared.hasOriginalOrder && !m_prepared.originalOrder.empty();
    if (m_ordered)
        m_dependence = m_prepared.dependence
                           ? *m_prepared.dependence
                           : TDependenceDiagnostics::diagnose(m_prepared.originalOrder);
    if (s.resampling == TResampling::Blocks) {
        if (!m_ordered) return refused(TRunFailure{QLatin1String(kBlocksNeedOrder), {}, false, {}});
        // A requested length of 0 or less takes the diagnosis's length; m_dependence is set here
        // because m_ordered held.
        m_blockLength = s.blockLength > 0 ? s.blockLength : m_dependence->blockLength;
        // Written as !(>= 1) so that a NaN length is refused too; the second test refuses
        // infinity.
        if (!(m_blockLength >= 1) || !std::isfinite(m_blockLength))
            return refused(TRunFailure{QLatin1String(kBlockLengthRange), {}, false, {}});
    }
    return std::nullopt;
}

std::optional<TRunOutcome> TSimulationRun::TPreparedRun::planMemory() {
    const TRunRequest& s = m_request;
    const double trials = s.trials;
    m_budget = resultMemoryBudget();
    // Seven columns of one double per trial: 1,000,000 trials need 56,000,000 bytes.
    m_columnBytes = double(kResultColumnCount) * trials * sizeof(double);
    if (m_columnBytes > m_budget) return refuseForMemory(kNoMemoryForResults);
    // Curves take positions per trial + 1 points per trial plus trials + 1 start indexes: 1,000
    // trials of 100 positions need (101,000 + 1,001) x 8 = 816,008 bytes.
    m_curveBytes = s.plotEquityCurves
                       ? (trials * (static_cast<double>(s.positionsPerTrial) + 1) + trials + 1) *
                             sizeof(double)
                       : 0;
    if (m_columnBytes + m_curveBytes > m_budget) {
        // When one trial's curve alone is too large, fewer trials would not help.
        const double oneCurveBytes =
            (static_cast<double>(s.positionsPerTrial) + 3) * sizeof(double);
        if (oneCurveBytes > m_budget)
            return refused(TRunFailure{QLatin1String(kNoMemoryForOneCurve),
                                       TRunFailure::Field::PositionsPerTrial,
                                       false,
                                       {}});
        // Otherwise fewer trials would fit, so the refusal points at Trials.
        return refuseForMemory(kNoMemoryForCurves);
    }
    return std::nullopt;
}

std::optional<TRunOutcome> TSimulationRun::TPreparedRun::allocate() {
    const TRunRequest& s = m_request;
    const std::size_t n = static_cast<std::size_t>(s.trials);
    const std::size_t pathLength = static_cast<std::size_t>(s.positionsPerTrial) + 1;
    if (s.equityBands) {
        // The bands are an extra: they shrink to the memory left rather than refuse the run.
        // Besides the gathered values: the bands themselves and the replay's path.
        const double pathBytes = double(pathLength) * sizeof(double);
        // How many equity paths fit in what the columns and curves leave.
        const double room = (m_budget - m_columnBytes - m_curveBytes) / pathBytes - 6 - 64;
        // Positions per trial 999 gives paths of 1,000 values, so at most 50,000 trials feed the
        // bands even when 100,000 run and memory would hold more.
        const double most = std::min(
            {double(s.trials), std::floor(kMaxBandValues / double(pathLength)), std::floor(room)});
        if (most >= 1) {
            try {
                // A failed allocation leaves m_bands empty, and the run goes on without bands.
                m_bands.emplace(static_cast<std::size_t>(most), pathLength);
            } catch (const std::bad_alloc&) {
            }
        }
    }
    try {
        // All seven columns are sized, profit too, though only finish fills that one, from
        // terminal equity.
        for (MyDoubleList& column : m_out.columns) column.resize(n);
        if (s.resampling == TResampling::Shuffle) m_shuffled.resize(m_prepared.positions.size());
    } catch (const std::bad_alloc&) {
        return refuseForMemory(kNoMemoryForResults);
    }
    if (s.plotEquityCurves) {
        try {
            // Reserving the curves' full size up front refuses a run that cannot hold them before
            // any trial runs.
            m_out.curvePoints.reserve(n * pathLength);
            m_out.curveStart.reserve(n + 1);
        } catch (const std::bad_alloc&) {
            return refuseForMemory(kNoMemoryForCurves);
        }
        m_out.hasEquityCurves = true;
    }

    using C = TResultColumn;
    // The trials fill six columns; terminal profit is left out and derived in finish.
    m_outputs.columns = {
        m_out.column(C::TerminalEquity).data(), m_out.column(C::MaxDrawdown).data(),
        m_out.column(C::MaxDrawdownPct).data(), m_out.column(C::LongestWinRun).data(),
        m_out.column(C::LongestLossRun).data(), m_out.column(C::WorstEquity).data()};
    m_outputs.bands = m_bands ? &*m_bands : nullptr;
    if (s.plotEquityCurves) {
        m_outputs.curvePoints = &m_out.curvePoints;
        m_outputs.curveStart = &m_out.curveStart;
    }
    return std::nullopt;
}

std::optional<TRunOutcome> TSimulationRun::TPreparedRun::runTrials(const Progress& progress,
                                                                   const std::atomic<bool>* stop) {
    const TRunRequest& s = m_request;
    // The thread count is kept for finish, which sorts with the same count.
    m_threads = TParallelTrials::threadCount(s.threads);
    // The clock starts before the trials, so elapsedMs covers them and everything finish does
    // before it reads the clock.
    m_started = std::chrono::steady_clock::now();
    // The seed used, fixed or not, is kept so that the outcome can report it.
    m_seed = TRandomGenerator::runSeed(s.useFixedSeed, s.seedValue);
    try {
        if (s.resampling == TResampling::Replacement) {
            TParallelTrials::run(setupFor(s, m_prepared.positions), s.trials, m_seed, m_threads,
                                 m_outputs, progress,
                                 s.threads == 1 ? TParallelTrials::Strategy::Serial
                                                : TParallelTrials::Strategy::Auto,
                                 stop);
        } else {
            // Shuffled and block trials draw a varying number of times per position: they run
            // one after another.
            runResampled(progress, stop);
        }
    } catch (const std::bad_alloc&) {
        // A shortage during the trials is reported as the curves' when curves are plotted, and as
        // the results' otherwise.
        return refuseForMemory(s.plotEquityCurves ? kNoMemoryForCurves : kNoMemoryForResults);
    }
    // A stop ends the run here as Cancelled, whether the trials finished or not.
    if (stopped(stop)) return cancelled();
    return std::nullopt;
}

void TSimulationRun::TPreparedRun::runResampled(const Progress& progress,
                                                const std::atomic<bool>* stop) {
    const TRunRequest& s = m_request;
    const bool shuffle = s.resampling == TResampling::Shuffle;
    const TTrialSetup setup =
        setupFor(s, shuffle ? m_prepared.positions : m_prepared.originalOrder);
    std::vector<double> path = m_outputs.beginInOrder(
        static_cast<std::size_t>(s.trials), static_cast<std::size_t>(s.positionsPerTrial) + 1);
    TRandomGenerator rng(m_seed);
    int percent = 0;
    if (progress) progress(percent);
    // The stop flag is checked before each trial; rows after a stop stay unwritten, and runTrials
    // then reports the run cancelled.
    for (qint32 i = 0; i < s.trials && !stopped(stop); ++i) {
        const std::size_t trial = static_cast<std::size_t>(i);
        double* const row = m_outputs.rowInOrder(trial, path);
        const TrialResult r = shuffle
                                  ? TTrialRunner::runShuffled(setup, m_shuffled.data(), rng, row)
                                  : TTrialRunner::runBlocks(setup, m_blockLength, rng, row);
        m_outputs.storeInOrder(trial, r, row);
        // The product is taken in 64 bits because i x 100 overflows 32 bits past about 21 million
        // trials; with 200 trials, i = 2 reports 1.
        const int p = static_cast<int>(static_cast<qint64>(i) * 100 / s.trials);
        if (percent < p) {
            percent = p;
            if (progress) progress(percent);
        }
    }
}

TRunOutcome TSimulationRun::TPreparedRun::finish(const std::atomic<bool>* stop) {
    const TRunRequest& s = m_request;
    TRunOutcome& out = m_out;
    // Sizes or returns so large that equity overflows give infinities and NaN, whose order
    // and percentiles mean nothing: refuse rather than show them as results.
    for (const MyDoubleList& column : out.columns) {
        if (!std::all_of(column.begin(), column.end(), [](double v) { return std::isfinite(v); }))
            return refused(TRunFailure{QLatin1String(kResultsOverflowed), {}, false, {}});
    }

    using C = TResultColumn;
    out.title = TRunTitle::now();
    try {
        // Sorting uses the thread count runTrials chose; the profit column is not sorted here.
        TColumnSorter::sortColumns({&out.column(C::TerminalEquity), &out.column(C::MaxDrawdown),
                                    &out.column(C::MaxDrawdownPct), &out.column(C::WorstEquity),
                                    &out.column(C::LongestWinRun), &out.column(C::LongestLossRun)},
                                   m_threads);
    } catch (const std::bad_alloc&) {
        return refuseForMemory(kNoMemoryForResults);
    }
    // Equity less a constant keeps its order, so the profit column is sorted too.
    MyDoubleList& profit = out.column(C::TerminalProfit);
    const MyDoubleList& equity = out.column(C::TerminalEquity);
    for (std::size_t i = 0; i < equity.size(); ++i) profit[i] = equity[i] - s.startingCapital;
    // Trials counted on terminal equity at or below the minimum capital; the statistics take their
    // ruin share from this count.
    out.stoppedAtMinimum = static_cast<std::size_t>(std::count_if(
        equity.begin(), equity.end(), [&s](double e) { return e <= s.minimumCapital; }));
    if (m_bands) {
        try {
            // If building the bands runs out of memory, the run keeps its results and has no
            // bands.
            out.bands = m_bands->build();
        } catch (const std::bad_alloc&) {
            out.bands.reset();
        }
        // The builder's gathered paths are freed before the replay and the rest of the outcome are
        // built.
        m_bands.reset();
    }
    // The replay must come after the sort and the bands: it ranks itself within the sorted columns
    // and stores its path only when out.bands is set.
    if (m_ordered) out.originalOrder = replayInOrder(s, m_prepared.originalOrder, out);
    out.dependence = m_dependence;
    out.resampling = s.resampling;
    out.blockLength = m_blockLength;
    out.elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_started)
            .count();
    const MyDoubleList& positions = m_prepared.positions;
    const auto unchanged = [&s](double v) { return v == s.startingCapital; };
    // Set only when some position is non-zero yet every trial's terminal and worst equity equal
    // the starting capital exactly.
    out.noPositionChangedEquity =
        std::any_of(positions.begin(), positions.end(), [](double p) { return p != 0; }) &&
        std::all_of(equity.begin(), equity.end(), unchanged) &&
        std::all_of(out.column(C::WorstEquity).begin(), out.column(C::WorstEquity).end(),
                    unchanged);
    // The histogram is of the sorted, pre-processed positions, not of a result column.
    out.histogram = TResultChartData::positionHistogram(positions);
    // A stop that came while the results were sorted still holds: nothing is shown.
    if (stopped(stop)) return cancelled();

    out.status = TRunOutcome::Status::Done;
    // The unsigned state is reinterpreted as the signed number the Seed Value field takes.
    out.seed = static_cast<qint32>(m_seed);
    out.trials = s.trials;
    out.positionsPerTrial = s.positionsPerTrial;
    out.startingCapital = s.startingCapital;
    out.minimumCapital = s.minimumCapital;
    out.sourceDays = m_prepared.sourceDays;
    out.positions = positions;
    // out refers to a member, so it is moved explicitly; the prepared run is not used after
    // finish.
    return std::move(out);
}

TRunOutcome TSimulationRun::runPrepared(const TRunRequest& request,
                                        const TPreparedPositions& prepared,
                                        const Progress& progress, const std::atomic<bool>* stop) {
    // Each step runs only when the one before returned no outcome, and the first outcome returned
    // ends the run.
    TPreparedRun run(request, prepared);
    std::optional<TRunOutcome> end = run.check();
    if (!end) end = run.planMemory();
    if (!end) end = run.allocate();
    if (!end) end = run.runTrials(progress, stop);
    return end ? std::move(*end) : run.finish(stop);
}
