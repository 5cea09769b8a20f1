#pragma once
// Speculative groups of trials in trial order on several threads. Each generation guesses,
// from a frontier, that every trial draws all its positions, and starts each group's trials
// from the states that guess gives (the generator skipped ahead); groups are committed in
// trial order, and the first early stop found starts the next generation from the state after
// it. Groups of a stale generation give up at their next look or are thrown away, and none
// of the new one starts before they are all out, so that no stale write lands after a new
// one. Pays while stops are rare: a stop throws away about the groups in flight.
#include <QtGlobal>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "TrialBatch.h"
#include "TrialProgress.h"

class TSpeculativeTrials {
  public:
    // mayGiveUp: stop early, at an exact frontier, once stops come too often to pay.
    TSpeculativeTrials(const TTrialBatch& batch, const TTrialBatch::Frontier& from, int workers,
                       bool mayGiveUp);

    // Runs to the last trial, until it gives up or until progress says stop, on workers threads
    // (the calling one included, which alone reports progress); returns the frontier reached.
    // Throws std::bad_alloc when the scratch for the paths is not to be had.
    TTrialBatch::Frontier run(TTrialProgress& progress);

    bool gaveUp() const { return m_gaveUp; }
    // What the committed trials showed.
    TTrialBatch::Rates observed() const;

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
        std::array<int, TTrialBatch::kMaxGroup> taken{};
    };
    enum class Next { Work, Report, Over };

    void work(std::vector<double>& scratch, TTrialProgress* progress);
    Next claim(Claim& c, bool reporter, std::size_t reported);
    void finish(const Claim& c, const TrialResult* results, bool ran);
    void commit();
    void restart();

    const TTrialBatch& m_batch;
    const TTrialProgress* m_progress = nullptr;  // for its stop request, from every thread
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::atomic<quint64> m_generation{1};
    std::atomic<std::size_t> m_committed{0};
    TTrialBatch::Frontier m_base;  // where this generation's guesses start
    TTrialBatch::Frontier m_done;  // the first trial not yet committed, exact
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
