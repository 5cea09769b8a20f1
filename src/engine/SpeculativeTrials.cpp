/*
 * Runs the batch's trials on several workers that each claim a group under one mutex, run it from
 * a guessed generator state and hand back the positions each trial took. finish() files those
 * counts in a ring of slots, and commit() drains the ring in group order into the exact frontier,
 * restarting from it at the first early stop. The atomic generation tells running groups, and
 * their result writes, that a restart or a stop has made them stale. m_stale holds new claims back
 * until every stale group has come back through finish().
 */
#include "SpeculativeTrials.h"

#include <algorithm>
#include <cassert>

#include "common/FanOut.h"

namespace {
// After this many early stops, speculation gives up once the trials kept per stop fall
// below the trials a stop throws away.
constexpr std::size_t kStopsBeforeJudging = 8;
}  // namespace

// m_window (workers x 4) both caps how far claims run ahead and sizes the slot ring, so index
// group % m_window is never shared by two unfinished groups of one generation.
TSpeculativeTrials::TSpeculativeTrials(const TTrialBatch& batch, const TTrialBatch::Frontier& from,
                                       int workers, bool mayGiveUp)
    : m_batch(batch),
      m_base(from),
      m_done(from),
      m_first(from.trial),
      m_workers(workers),
      m_window(static_cast<std::size_t>(workers) * 4),
      m_mayGiveUp(mayGiveUp),
      m_slots(m_window) {
    m_committed.store(from.trial);
}

TTrialBatch::Frontier TSpeculativeTrials::run(TTrialProgress& progress) {
    // One scratch block per worker, group x pathLength values, and empty when neither bands nor
    // curves want paths; an allocation failure throws here, before any worker runs.
    const std::size_t scratchSize = m_batch.anyPaths() ? m_batch.group * m_batch.pathLength : 0;
    std::vector<std::vector<double>> scratch(static_cast<std::size_t>(m_workers),
                                             std::vector<double>(scratchSize));
    m_progress = &progress;
    TFanOut::run(m_workers, [&](int t) {
        try {
            work(scratch[static_cast<std::size_t>(t)], t == 0 ? &progress : nullptr);
        } catch (...) {
            // The other workers wait on each other's groups: end them all before rethrowing.
            {
                std::lock_guard lock(m_mutex);
                m_over = true;
            }
            m_cv.notify_all();
            throw;
        }
    });
    // The frontier is reported once more after every worker has returned.
    progress.reached(m_done.trial);
    return m_done;
}

TTrialBatch::Rates TSpeculativeTrials::observed() const {
    // Counts only trials committed since construction, with a floor of 1 so that nothing committed
    // gives zero rates instead of a division by zero; e.g. 200 trials, 4 stops and 15000 draws
    // give a stop rate of 0.02 and 75 mean draws.
    const double trials = double(std::max<std::size_t>(m_done.trial - m_first, 1));
    return {double(m_stops) / trials, m_draws / trials};
}

void TSpeculativeTrials::work(std::vector<double>& scratch, TTrialProgress* progress) {
    Claim c{};
    TrialResult results[TTrialBatch::kMaxGroup];
    quint32 starts[TTrialBatch::kMaxGroup];
    std::size_t curveAt[TTrialBatch::kMaxGroup];
    std::size_t reported = m_committed.load();
    for (;;) {
        const Next next = claim(c, progress != nullptr, reported);
        if (next == Next::Over) return;
        if (next == Next::Report) {
            reported = m_committed.load();
            progress->reached(reported);
            continue;
        }
        quint32 state = c.state;
        // Each lane starts where the previous one would end if it drew every position, and its
        // curve starts pathLength points after the previous one's.
        for (std::size_t i = 0; i < c.count; ++i) {
            starts[i] = state;
            state = m_batch.fullTrial.apply(state);
            curveAt[i] = c.curve + i * m_batch.pathLength;
        }
        const TLanePaths paths = m_batch.pathsFor(c.first, scratch.data());
        // runGroup watches m_generation and may return false once it has moved past this claim's
        // generation.
        const bool ran = TLaneTrials::runGroup(m_batch.setup, starts, c.count, results, paths,
                                               &m_generation, c.generation);
        // A stale group that passes this check still writes before any group of the next
        // generation is claimed, because claim() waits for m_stale to reach zero, so the later
        // correct writes overwrite it.
        if (ran && m_generation.load(std::memory_order_relaxed) == c.generation) {
            for (std::size_t i = 0; i < c.count; ++i) m_batch.out.store(c.first + i, results[i]);
            m_batch.storePaths(c.first, c.count, results, paths, curveAt);
        }
        finish(c, results, ran);
    }
}

TSpeculativeTrials::Next TSpeculativeTrials::claim(Claim& c, bool reporter, std::size_t reported) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_over) return Next::Over;
        if (m_progress->stopRequested()) {
            // Groups in flight give up at their next look, as after an early stop.
            m_generation.fetch_add(1);
            m_stale += m_inflight;
            m_inflight = 0;
            m_over = true;
            m_cv.notify_all();
            return Next::Over;
        }
        // The reporter leaves to report whenever the committed count has moved since its last
        // report, before it takes more work.
        if (reporter && m_committed.load() != reported) return Next::Report;
        const std::size_t first = m_base.trial + m_nextGroup * m_batch.group;
        // New work waits until every stale group is back, while trials remain, and while fewer
        // than m_window groups are unfinished.
        if (m_stale == 0 && first < m_batch.trials && m_nextGroup - m_doneGroup < m_window) {
            // E.g. base.trial 1000, group 8 and m_nextGroup 3 give first 1024 and ahead 24: the
            // state is the base skipped 24 x positions draws and the curve starts 24 x pathLength
            // points on.
            const std::size_t ahead = first - m_base.trial;
            c = {m_generation.load(),
                 m_nextGroup,
                 first,
                 std::min(m_batch.group, m_batch.trials - first),
                 TRandomGenerator::skip(m_base.state, quint64(ahead) * m_batch.positions),
                 m_base.curve + ahead * m_batch.pathLength};
            ++m_nextGroup;
            ++m_inflight;
            return Next::Work;
        }
        m_cv.wait(lock);
    }
}

void TSpeculativeTrials::finish(const Claim& c, const TrialResult* results, bool ran) {
    std::lock_guard lock(m_mutex);
    // A stale claim only counts itself out; the last one wakes the claims waiting to start the new
    // generation.
    if (c.generation != m_generation.load()) {
        if (--m_stale == 0) m_cv.notify_all();
        return;
    }
    assert(ran);
    (void)ran;
    --m_inflight;
    // The generation and group tags let commit() tell this group's counts from older contents of
    // the same slot.
    Slot& slot = m_slots[c.group % m_window];
    slot.generation = c.generation;
    slot.group = c.group;
    slot.count = c.count;
    for (std::size_t i = 0; i < c.count; ++i) slot.taken[i] = results[i].positionsTaken;
    commit();
    m_cv.notify_all();
}

// Takes the finished groups in trial order; called with the lock held.
void TSpeculativeTrials::commit() {
    const quint64 generation = m_generation.load();
    while (m_doneGroup < m_nextGroup) {
        const Slot& slot = m_slots[m_doneGroup % m_window];
        // Stops at the first group not yet finished; groups finished after it wait in their slots.
        if (slot.generation != generation || slot.group != m_doneGroup) return;
        for (std::size_t i = 0; i < slot.count; ++i) {
            const int taken = slot.taken[i];
            const std::size_t trial = m_done.trial;
            // The exact curve offset and state come from the count taken, not from the guess: each
            // trial holds taken + 1 points.
            m_done.curve += static_cast<std::size_t>(taken) + 1;
            if (m_batch.curves) (*m_batch.out.curveStart)[trial + 1] = m_done.curve;
            m_done.state = m_batch.skipFor(taken).apply(m_done.state);
            m_done.trial = trial + 1;
            m_draws += taken;
            m_committed.store(m_done.trial);
            // An early stop before the last trial makes every later guess of this generation
            // wrong, so the rest of this slot is dropped and restart() begins again after it; a
            // stop on the last trial needs no restart.
            if (static_cast<std::size_t>(taken) < m_batch.positions &&
                m_done.trial < m_batch.trials) {
                ++m_stops;
                restart();
                return;
            }
        }
        ++m_doneGroup;
    }
    // restart() may also have set m_over, when it gives up.
    if (m_done.trial == m_batch.trials) m_over = true;
}

// A new generation of guesses from the committed frontier; in-flight groups go stale.
void TSpeculativeTrials::restart() {
    m_generation.fetch_add(1);
    m_base = m_done;
    m_nextGroup = m_doneGroup = 0;
    m_stale += m_inflight;
    m_inflight = 0;
    // After 8 stops it gives up once the trials kept are fewer than stops x workers x group; e.g.
    // 4 workers and group 16 lose about 64 per stop, so at 8 stops it quits with under 512 kept.
    // m_done stays exact for the caller.
    const std::size_t kept = m_done.trial - m_first;
    const double lostPerStop = double(m_workers) * double(m_batch.group);
    if (m_mayGiveUp && m_stops >= kStopsBeforeJudging &&
        double(kept) < double(m_stops) * lostPerStop) {
        m_gaveUp = true;
        m_over = true;
    }
}
