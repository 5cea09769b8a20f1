#pragma once
// The trials of a run, serially (the reference loop) or side by side in SIMD lanes and on
// several cores, with every result, equity path and the final generator state bit for bit the
// serial loop's. A trial's results depend only on the generator state it starts from, but a
// trial stopped at the minimum capital draws less and so moves every later start; the
// parallel ways keep the serial order exact:
// - Speculative: groups of trials start as if every earlier trial drew all its positions
//   (jumped to by the generator's skip); the groups are taken in trial order, and an early
//   stop sends the trials after it round again from the right state. For rare stops.
// - Chains: walkers run trial after trial from states spread along the generator's sequence;
//   where a walker's trial starts on the very draw another walker's did, the two go on alike,
//   so the walkers are stitched there. For frequent, short trials.
// - Auto: a short pilot of trials measures how often and how early trials stop and chooses one
//   of those or, where neither pays, the serial loop (also when speculation turns out to
//   stop too often).
// The progress callback is called on the calling thread only, with the serial loop's values.
// A stop flag, when given, is polled between trials, between groups and between the chains'
// rounds (of up to 2^20 trials): once it is set the run ends early with the outputs partly
// written.
// Throws std::bad_alloc when the working memory is not to be had.
#include <QtGlobal>
#include <atomic>
#include <functional>

#include "TrialBatch.h"

class TParallelTrials {
  public:
    enum class Strategy { Auto, Serial, Speculative, Chains };
    using Progress = std::function<void(int percent)>;

    // Threads for a requested count: 0 means every core.
    static int threadCount(int requested);

    // Runs trials (>= 1) from seed with up to workers threads (>= 1; the Serial strategy uses
    // the calling thread only) and returns the generator state after the last draw. A run
    // stopped through *stop returns a state that means nothing.
    static quint32 run(const TTrialSetup& setup, qint32 trials, quint32 seed, int workers,
                       const TTrialOutputs& out, const Progress& progress = {},
                       Strategy strategy = Strategy::Auto, const std::atomic<bool>* stop = nullptr);
};
