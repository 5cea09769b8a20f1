#include "ParallelTrials.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "EquityBandBuilder.h"
#include "RandomGenerator.h"
#include "TrialRunner.h"

namespace {
using Strategy = TParallelTrials::Strategy;
using Skip = TRandomGenerator::Skip;

// The widest group TLaneTrials runs (two vectors of the widest registers).
constexpr std::size_t kMaxGroup = 64;
// Trials the pilot samples, in groups.
constexpr std::size_t kPilotGroups = 4;
// Chains: the most trials one round stitches; the fewest a walker is given, and the fewest
// the pilot wants per walker before it chooses chains.
constexpr std::size_t kRoundTrials = std::size_t(1) << 20;
constexpr std::size_t kWalkerTrials = 16;
constexpr std::size_t kChosenWalkerTrials = 1024;
// Speculation gives up once, after this many early stops, the trials kept per stop fall
// below the trials a stop throws away.
constexpr std::size_t kStopsBeforeJudging = 8;
// Scratch for paths beyond this many bytes per thread is not worth the cores.
constexpr std::size_t kMaxScratchBytes = std::size_t(64) << 20;

// The serial loop's progress: after trial i, the whole percentage i * 100 / trials, each value
// once, as it grows.
class ProgressReport {
  public:
    ProgressReport(const TParallelTrials::Progress& progress, qint32 trials)
        : m_progress(progress), m_trials(trials) {}

    void start() {
        if (m_progress) m_progress(0);
    }
    // Trials below done are finished.
    void reached(std::size_t done) {
        for (;;) {
            // The first trial whose percentage passes the one shown.
            const qint64 next = ((qint64{m_percent} + 1) * m_trials + 99) / 100;
            if (next >= static_cast<qint64>(done)) return;
            m_percent = static_cast<int>(next * 100 / m_trials);
            if (m_progress) m_progress(m_percent);
        }
    }

  private:
    const TParallelTrials::Progress& m_progress;
    qint64 m_trials;
    int m_percent = 0;
};

// The first trial not yet finished, the generator state it starts from and where its equity
// curve starts.
struct Frontier {
    std::size_t trial = 0;
    quint32 state = 0;
    std::size_t curve = 0;
};

// What the parallel ways share: the run's shape and where results go.
struct Run {
    Run(const TTrialSetup& s, std::size_t n, const TTrialOutputs& o)
        : setup(s),
          trials(n),
          out(o),
          positions(static_cast<std::size_t>(s.positionsPerTrial)),
          pathLength(positions + 1),
          bandTrials(o.bands ? o.bands->trials() : 0),
          curves(o.curvePoints != nullptr),
          group(TLaneTrials::groupSize()),
          fullTrial(TRandomGenerator::skip(positions)) {
        assert(group <= kMaxGroup);
    }

    bool wantsPaths(std::size_t first) const { return curves || first < bandTrials; }
    bool anyPaths() const { return curves || bandTrials > 0; }
    Skip skipFor(int taken) const {
        return static_cast<std::size_t>(taken) == positions ? fullTrial
                                                            : TRandomGenerator::skip(taken);
    }

    void store(std::size_t trial, const TrialResult& r) const {
        out.columns[0][trial] = r.terminalEquity;
        out.columns[1][trial] = r.maxDrawdown;
        out.columns[2][trial] = r.maxDrawdownPct;
        out.columns[3][trial] = r.longestWinRun;
        out.columns[4][trial] = r.longestLossRun;
        out.columns[5][trial] = r.worstEquity;
    }

    // A group's paths, paths[k * group + lane], into the bands and the curves; lane i's curve
    // starts at curveAt[i].
    void storePaths(std::size_t first, std::size_t count, const TrialResult* results,
                    const double* paths, const std::size_t* curveAt) const {
        if (first < bandTrials) {
            const std::size_t rows = std::min(count, bandTrials - first);
            for (std::size_t k = 0; k < pathLength; ++k)
                std::memcpy(out.bands->at(k) + first, paths + k * group, rows * sizeof(double));
        }
        if (curves) {
            double* const points = out.curvePoints->data();
            for (std::size_t i = 0; i < count; ++i) {
                double* to = points + curveAt[i];
                const std::size_t written = static_cast<std::size_t>(results[i].positionsTaken) + 1;
                for (std::size_t k = 0; k < written; ++k) to[k] = paths[k * group + i];
            }
        }
    }

    // One trial's path, from the serial code, into the bands (held after a stop) and the curves.
    void storePath(std::size_t trial, std::size_t curveAt, double* path, int taken) const {
        const std::size_t written = static_cast<std::size_t>(taken) + 1;
        if (trial < bandTrials) {
            for (std::size_t k = 0; k < pathLength; ++k)
                out.bands->at(k)[trial] = path[std::min(k, written - 1)];
        }
        if (curves) std::copy(path, path + written, out.curvePoints->data() + curveAt);
    }

    const TTrialSetup& setup;
    std::size_t trials;
    TTrialOutputs out;
    std::size_t positions;
    std::size_t pathLength;
    std::size_t bandTrials;
    bool curves;
    std::size_t group;
    Skip fullTrial;
};

// Runs work(0) here and work(1 .. workers - 1) on helper threads, and waits for all of them.
// The parts the system refuses a thread for run here after work(0).
template <typename Work>
void onThreads(int workers, const Work& work) {
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(std::max(workers - 1, 0)));
    try {
        for (int t = 1; t < workers; ++t) helpers.emplace_back(work, t);
    } catch (const std::system_error&) {
    }
    work(0);
    for (int t = static_cast<int>(helpers.size()) + 1; t < workers; ++t) work(t);
    for (std::thread& t : helpers) t.join();
}

// Fresh memory is zeroed by the system at the first touch, page by page, on the thread that
// touches it. The bands' block is touched by every group, all of it by the first ones, so it
// is touched here first, a share per thread, for the zeroing to run on every core.
void touchInParallel(double* data, std::size_t count, int workers) {
    constexpr std::size_t kPage = 4096 / sizeof(double);
    const std::size_t share = (count + std::size_t(workers) - 1) / std::size_t(workers);
    onThreads(workers, [&](int t) {
        const std::size_t begin = std::size_t(t) * share;
        const std::size_t end = std::min(count, begin + share);
        for (std::size_t i = begin; i < end; i += kPage) data[i] = 0;
    });
}

// The serial loop from a frontier, for what is left when neither parallel way pays.
void serialFrom(const Run& run, Frontier& f, std::vector<double>& path, ProgressReport& report) {
    const TTrialSetup& s = run.setup;
    TRandomGenerator rng(f.state);
    for (std::size_t i = f.trial; i < run.trials; ++i) {
        double* const row = run.wantsPaths(i) ? path.data() : nullptr;
        const TrialResult r =
            TTrialRunner::runTrial(s.positionsPerTrial, s.sizing, s.startingCapital,
                                   s.minimumCapital, s.positions, s.count, rng, row);
        run.store(i, r);
        if (row) run.storePath(i, f.curve, row, r.positionsTaken);
        f.curve += static_cast<std::size_t>(r.positionsTaken) + 1;
        if (run.curves) (*run.out.curveStart)[i + 1] = f.curve;
        report.reached(i + 1);
    }
    f.trial = run.trials;
    f.state = rng.state();
}

// How often trials stop before their last position, and how many draws they make, from a
// sample of trials at guessed starts (a trial's start does not change what a sample says).
struct Pilot {
    double stopRate = 0;
    double meanDraws = 0;
};

Pilot pilot(const Run& run, const Frontier& f) {
    const std::size_t sample = std::min(run.trials - f.trial, kPilotGroups * run.group);
    quint32 starts[kMaxGroup];
    TrialResult results[kMaxGroup];
    quint32 state = f.state;
    std::size_t stops = 0;
    double draws = 0;
    for (std::size_t done = 0; done < sample; done += run.group) {
        const std::size_t count = std::min(run.group, sample - done);
        for (std::size_t i = 0; i < count; ++i) {
            starts[i] = state;
            state = run.fullTrial.apply(state);
        }
        TLaneTrials::runGroup(run.setup, starts, count, results, nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            stops += static_cast<std::size_t>(results[i].positionsTaken) < run.positions;
            draws += results[i].positionsTaken;
        }
    }
    return {double(stops) / double(sample), draws / double(sample)};
}

// The way that pays for trials stopping at stopRate and drawing meanDraws on average.
Strategy choose(const Pilot& p, int workers, const Run& run, std::size_t remaining) {
    // A stop throws away about the groups in flight, one per thread.
    const double lostPerStop = double(workers) * double(run.group);
    if (p.stopRate * lostPerStop <= 0.25) return Strategy::Speculative;
    // Two walkers meet about when one lands on the other's start after a stop.
    const double trialsToMeet = p.meanDraws / p.stopRate;
    if (workers > 1 && trialsToMeet <= 32 &&
        remaining >= std::size_t(workers) * kChosenWalkerTrials)
        return Strategy::Chains;
    if (p.stopRate * lostPerStop <= 1) return Strategy::Speculative;
    return Strategy::Serial;
}

// Speculative groups in trial order on all threads; see the header. Each generation guesses
// from a frontier that every trial draws all its positions; the first early stop found in
// trial order starts the next generation from the state after it. Groups of a stale
// generation give up at their next look or are thrown away, and none of the new one starts
// before they are all out, so that no stale write lands after a new one.
class Speculation {
  public:
    Speculation(const Run& run, const Frontier& from, int workers, bool mayGiveUp)
        : m_run(run),
          m_base(from),
          m_done(from),
          m_first(from.trial),
          m_workers(workers),
          m_window(static_cast<std::size_t>(workers) * 4),
          m_mayGiveUp(mayGiveUp),
          m_slots(m_window) {
        m_committed.store(from.trial);
    }

    // Runs to the last trial, or until speculation stops paying (gaveUp()).
    Frontier run(ProgressReport& report) {
        const std::size_t scratchSize = m_run.anyPaths() ? m_run.group * m_run.pathLength : 0;
        std::vector<std::vector<double>> scratch(static_cast<std::size_t>(m_workers),
                                                 std::vector<double>(scratchSize));
        onThreads(m_workers, [&](int t) {
            work(scratch[static_cast<std::size_t>(t)], t == 0 ? &report : nullptr);
        });
        report.reached(m_done.trial);
        return m_done;
    }

    bool gaveUp() const { return m_gaveUp; }
    Pilot observed() const {
        const double trials = double(std::max<std::size_t>(m_done.trial - m_first, 1));
        return {double(m_stops) / trials, m_draws / trials};
    }

  private:
    struct Claim {
        quint64 generation;
        std::size_t group;  // within the generation
        std::size_t first;
        std::size_t count;
        quint32 state;
        std::size_t curve;
    };
    struct Slot {
        quint64 generation = 0;
        std::size_t group = 0;
        std::size_t count = 0;
        std::array<int, kMaxGroup> taken{};
    };
    enum class Next { Work, Report, Over };

    void work(std::vector<double>& scratch, ProgressReport* report) {
        Claim c{};
        TrialResult results[kMaxGroup];
        quint32 starts[kMaxGroup];
        std::size_t curveAt[kMaxGroup];
        std::size_t reported = m_done.trial;
        for (;;) {
            const Next next = claim(c, report != nullptr, reported);
            if (next == Next::Over) return;
            if (next == Next::Report) {
                reported = m_committed.load();
                report->reached(reported);
                continue;
            }
            quint32 state = c.state;
            for (std::size_t i = 0; i < c.count; ++i) {
                starts[i] = state;
                state = m_run.fullTrial.apply(state);
                curveAt[i] = c.curve + i * m_run.pathLength;
            }
            double* const paths = m_run.wantsPaths(c.first) ? scratch.data() : nullptr;
            const bool ran = TLaneTrials::runGroup(m_run.setup, starts, c.count, results, paths,
                                                   &m_generation, c.generation);
            if (ran && m_generation.load(std::memory_order_relaxed) == c.generation) {
                for (std::size_t i = 0; i < c.count; ++i) m_run.store(c.first + i, results[i]);
                if (paths) m_run.storePaths(c.first, c.count, results, paths, curveAt);
            }
            finish(c, results, ran);
        }
    }

    Next claim(Claim& c, bool reporter, std::size_t reported) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_over) return Next::Over;
            if (reporter && m_committed.load() != reported) return Next::Report;
            const std::size_t first = m_base.trial + m_nextGroup * m_run.group;
            if (m_stale == 0 && first < m_run.trials && m_nextGroup - m_doneGroup < m_window) {
                const std::size_t ahead = first - m_base.trial;
                c = {m_generation.load(),
                     m_nextGroup,
                     first,
                     std::min(m_run.group, m_run.trials - first),
                     TRandomGenerator::skip(m_base.state, quint64(ahead) * m_run.positions),
                     m_base.curve + ahead * m_run.pathLength};
                ++m_nextGroup;
                ++m_inflight;
                return Next::Work;
            }
            m_cv.wait(lock);
        }
    }

    void finish(const Claim& c, const TrialResult* results, bool ran) {
        std::lock_guard lock(m_mutex);
        if (c.generation != m_generation.load()) {
            if (--m_stale == 0) m_cv.notify_all();
            return;
        }
        assert(ran);
        (void)ran;
        --m_inflight;
        Slot& slot = m_slots[c.group % m_window];
        slot.generation = c.generation;
        slot.group = c.group;
        slot.count = c.count;
        for (std::size_t i = 0; i < c.count; ++i) slot.taken[i] = results[i].positionsTaken;
        commit();
        m_cv.notify_all();
    }

    // Takes the finished groups in trial order; called with the lock held.
    void commit() {
        const quint64 generation = m_generation.load();
        while (m_doneGroup < m_nextGroup) {
            const Slot& slot = m_slots[m_doneGroup % m_window];
            if (slot.generation != generation || slot.group != m_doneGroup) return;
            for (std::size_t i = 0; i < slot.count; ++i) {
                const int taken = slot.taken[i];
                const std::size_t trial = m_done.trial;
                m_done.curve += static_cast<std::size_t>(taken) + 1;
                if (m_run.curves) (*m_run.out.curveStart)[trial + 1] = m_done.curve;
                m_done.state = m_run.skipFor(taken).apply(m_done.state);
                m_done.trial = trial + 1;
                m_draws += taken;
                m_committed.store(m_done.trial);
                if (static_cast<std::size_t>(taken) < m_run.positions &&
                    m_done.trial < m_run.trials) {
                    ++m_stops;
                    restart();
                    return;
                }
            }
            ++m_doneGroup;
        }
        if (m_done.trial == m_run.trials) m_over = true;
    }

    // A new generation of guesses from the committed frontier; in-flight groups go stale.
    void restart() {
        m_generation.fetch_add(1);
        m_base = m_done;
        m_nextGroup = m_doneGroup = 0;
        m_stale += m_inflight;
        m_inflight = 0;
        const std::size_t kept = m_done.trial - m_first;
        const double lostPerStop = double(m_workers) * double(m_run.group);
        if (m_mayGiveUp && m_stops >= kStopsBeforeJudging &&
            double(kept) < double(m_stops) * lostPerStop) {
            m_gaveUp = true;
            m_over = true;
        }
    }

    const Run& m_run;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::atomic<quint64> m_generation{1};
    std::atomic<std::size_t> m_committed{0};
    Frontier m_base;  // where this generation's guesses start
    Frontier m_done;  // the first trial not yet committed, exact
    std::size_t m_first;
    int m_workers;
    std::size_t m_window;  // groups claimed ahead of the first unfinished one, at most
    bool m_mayGiveUp;
    std::vector<Slot> m_slots;
    std::size_t m_nextGroup = 0;  // groups of this generation handed out
    std::size_t m_doneGroup = 0;  // groups of this generation committed
    int m_inflight = 0;
    int m_stale = 0;
    bool m_over = false;
    bool m_gaveUp = false;
    std::size_t m_stops = 0;
    double m_draws = 0;
};

// Chains: one round of walkers, stitched where they meet. Fills the trials from f on (at most
// kRoundTrials) and moves f past them; returns how many. A walker that never meets the next
// one ends the round at its last trial.
class ChainRound {
  public:
    struct Record {
        quint64 offset;  // draws from the frontier to the trial's start
        quint32 state;
        TrialResult result;
    };

    static std::size_t run(const Run& run, Frontier& f, int workers, const Pilot& rates,
                           std::vector<quint32>* startStates) {
        const std::size_t remaining = std::min(run.trials - f.trial, kRoundTrials);
        const std::size_t walkers = std::clamp<std::size_t>(remaining / kWalkerTrials, 1,
                                                            static_cast<std::size_t>(workers));
        const double meanDraws = std::max(rates.meanDraws, 1.0);
        const double trialsToMeet = meanDraws / std::max(rates.stopRate, 1e-9);
        const quint64 overlap =
            static_cast<quint64>(std::min((64 + 4 * trialsToMeet) * meanDraws, 1e15));
        const double span = double(remaining) * meanDraws;
        std::vector<quint64> begin(walkers + 1);
        for (std::size_t w = 0; w <= walkers; ++w)
            begin[w] = static_cast<quint64>(span * double(w) / double(walkers));

        std::vector<std::vector<Record>> records(walkers);
        std::vector<std::exception_ptr> failures(walkers);
        const auto walk = [&](int t) {
            for (std::size_t w = static_cast<std::size_t>(t); w < walkers;
                 w += static_cast<std::size_t>(workers)) {
                try {
                    walkFrom(run, f.state, begin[w], begin[w + 1] + overlap, remaining, records[w]);
                } catch (...) {
                    failures[w] = std::current_exception();
                }
            }
        };
        onThreads(static_cast<int>(std::min<std::size_t>(walkers, std::size_t(workers))), walk);
        for (const std::exception_ptr& failure : failures)
            if (failure) std::rethrow_exception(failure);

        // The frontier's own walker is exact; from the draw where it meets the next walker's
        // chain, the next one is too.
        std::size_t w = 0;
        std::size_t at = 0;
        std::size_t other = 0;
        std::size_t taken = 0;
        while (taken < remaining && at < records[w].size()) {
            const Record& r = records[w][at];
            if (w + 1 < walkers) {
                const std::vector<Record>& next = records[w + 1];
                while (other < next.size() && next[other].offset < r.offset) ++other;
                if (other < next.size() && next[other].offset == r.offset) {
                    ++w;
                    at = other;
                    other = 0;
                    continue;
                }
            }
            const std::size_t trial = f.trial + taken;
            run.store(trial, r.result);
            if (startStates) (*startStates)[trial] = r.state;
            f.curve += static_cast<std::size_t>(r.result.positionsTaken) + 1;
            if (run.curves) (*run.out.curveStart)[trial + 1] = f.curve;
            f.state = run.skipFor(r.result.positionsTaken).apply(r.state);
            ++taken;
            ++at;
        }
        f.trial += taken;
        return taken;
    }

  private:
    // Trials one after another from `from` draws past the frontier state until a trial would
    // start at or beyond `until` draws, or most trials are there.
    static void walkFrom(const Run& run, quint32 frontierState, quint64 from, quint64 until,
                         std::size_t most, std::vector<Record>& out) {
        const TTrialSetup& s = run.setup;
        TRandomGenerator rng(TRandomGenerator::skip(frontierState, from));
        quint64 offset = from;
        while (offset < until && out.size() < most) {
            Record r{offset, rng.state(), {}};
            r.result = TTrialRunner::runTrial(s.positionsPerTrial, s.sizing, s.startingCapital,
                                              s.minimumCapital, s.positions, s.count, rng);
            offset += static_cast<quint64>(r.result.positionsTaken);
            out.push_back(r);
        }
    }
};

// The paths of trials whose starts the chains found, run again in lanes from those starts.
void pathsFromStarts(const Run& run, const std::vector<quint32>& starts,
                     const std::vector<std::pair<std::size_t, std::size_t>>& ranges, int workers) {
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // first, count
    for (const auto& [first, last] : ranges) {
        for (std::size_t g = first; g < last; g += run.group) {
            const std::size_t count = std::min(run.group, last - g);
            if (run.wantsPaths(g)) groups.emplace_back(g, count);
        }
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(workers));
    for (auto& s : scratch) s.resize(run.group * run.pathLength);
    onThreads(workers, [&](int t) {
        TrialResult results[kMaxGroup];
        std::size_t curveAt[kMaxGroup];
        double* const paths = scratch[static_cast<std::size_t>(t)].data();
        for (std::size_t g = next++; g < groups.size(); g = next++) {
            const auto [first, count] = groups[g];
            TLaneTrials::runGroup(run.setup, starts.data() + first, count, results, paths);
            for (std::size_t i = 0; i < count; ++i)
                curveAt[i] = run.curves ? (*run.out.curveStart)[first + i] : 0;
            run.storePaths(first, count, results, paths, curveAt);
        }
    });
}

// The reference: one trial after another from one generator, as the program always ran them.
quint32 serialLoop(const TTrialSetup& s, qint32 trials, quint32 seed, const TTrialOutputs& out,
                   ProgressReport& report) {
    TEquityBandBuilder* const bands = out.bands;
    const std::size_t bandTrials = bands ? bands->trials() : 0;
    const std::size_t n = static_cast<std::size_t>(trials);
    std::vector<double> path;
    if (out.curvePoints && bandTrials < n)
        path.resize(static_cast<std::size_t>(s.positionsPerTrial) + 1);
    if (out.curvePoints) out.curveStart->push_back(0);
    TRandomGenerator rng(seed);
    for (std::size_t trial = 0; trial < n; ++trial) {
        double* const row = trial < bandTrials ? bands->row(trial)
                            : out.curvePoints  ? path.data()
                                               : nullptr;
        const TrialResult r =
            TTrialRunner::runTrial(s.positionsPerTrial, s.sizing, s.startingCapital,
                                   s.minimumCapital, s.positions, s.count, rng, row);
        const std::size_t written = static_cast<std::size_t>(r.positionsTaken) + 1;
        if (out.curvePoints) {
            out.curvePoints->insert(out.curvePoints->end(), row, row + written);
            out.curveStart->push_back(out.curvePoints->size());
        }
        if (trial < bandTrials) bands->finishRow(trial, written);
        out.columns[0][trial] = r.terminalEquity;
        out.columns[1][trial] = r.maxDrawdown;
        out.columns[2][trial] = r.maxDrawdownPct;
        out.columns[3][trial] = r.longestWinRun;
        out.columns[4][trial] = r.longestLossRun;
        out.columns[5][trial] = r.worstEquity;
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
                             const TTrialOutputs& out, const Progress& progress,
                             Strategy strategy) {
    assert(trials >= 1 && setup.positionsPerTrial >= 1 && setup.count >= 1 && workers >= 1);
    ProgressReport report(progress, trials);
    report.start();
    const Run run(setup, static_cast<std::size_t>(trials), out);
    const std::size_t scratchBytes = run.group * run.pathLength * sizeof(double);
    if (strategy == Strategy::Serial || (run.anyPaths() && scratchBytes > kMaxScratchBytes))
        return serialLoop(setup, trials, seed, out, report);

    if (run.bandTrials > 0 && workers > 1)
        touchInParallel(out.bands->at(0), run.bandTrials * run.pathLength, workers);
    if (run.curves) {
        out.curvePoints->resize(run.trials * run.pathLength);
        out.curveStart->assign(run.trials + 1, 0);
    }
    Frontier f{0, seed, 0};
    std::vector<double> path;
    std::vector<quint32> chainStarts;
    std::vector<std::pair<std::size_t, std::size_t>> chainRanges;
    Pilot rates;
    Strategy way = strategy;
    if (way == Strategy::Auto) {
        rates = pilot(run, f);
        way = choose(rates, workers, run, run.trials);
    } else if (way == Strategy::Chains) {
        rates = pilot(run, f);
    }
    while (f.trial < run.trials) {
        switch (way) {
            case Strategy::Speculative: {
                // No more threads than groups to give them.
                const std::size_t groups = (run.trials - f.trial + run.group - 1) / run.group;
                const int threads = static_cast<int>(std::min<std::size_t>(groups, workers));
                Speculation speculation(run, f, threads, strategy == Strategy::Auto);
                f = speculation.run(report);
                if (speculation.gaveUp()) {
                    rates = speculation.observed();
                    way = choose(rates, workers, run, run.trials - f.trial);
                    if (way == Strategy::Speculative) way = Strategy::Serial;
                }
                break;
            }
            case Strategy::Chains: {
                if (run.anyPaths() && chainStarts.empty()) chainStarts.resize(run.trials);
                const std::size_t first = f.trial;
                const std::size_t asked = std::min(run.trials - first, kRoundTrials);
                const std::size_t done = ChainRound::run(run, f, workers, rates,
                                                         run.anyPaths() ? &chainStarts : nullptr);
                if (run.anyPaths()) chainRanges.emplace_back(first, f.trial);
                report.reached(f.trial);
                // Walkers that seldom meet leave most of their work unused.
                if (strategy == Strategy::Auto && done * 2 < asked) way = Strategy::Serial;
                break;
            }
            default:
                if (run.anyPaths()) path.resize(run.pathLength);
                serialFrom(run, f, path, report);
                break;
        }
    }
    if (!chainRanges.empty()) pathsFromStarts(run, chainStarts, chainRanges, workers);
    if (out.bands) out.bands->allWritten();
    if (run.curves) out.curvePoints->resize(f.curve);
    return f.state;
}
