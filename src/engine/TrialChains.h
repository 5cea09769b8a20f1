#pragma once
// Chains of trials for runs whose trials stop often and early. Walkers run trial after trial,
// each start where the last trial ended, from states spread along the generator's sequence
// (skipped ahead by the draws the trials are expected to make); where one walker's trial
// starts on the very draw another's did, the two go on alike, so the frontier's exact walker
// is followed into the next one there. A round that finds no meeting ends at its exact
// walker's last trial. Results go straight to their trials; paths are left to a second pass
// from the start states found.
#include <QtGlobal>
#include <cstddef>
#include <vector>

#include "TrialBatch.h"

class TTrialChains {
  public:
    // The most trials one round stitches.
    static constexpr std::size_t kRoundTrials = std::size_t(1) << 20;

    // One round from f over at most kRoundTrials trials on up to workers walkers: fills
    // trials from f on, moves f past them and returns how many. startStates, when given, gets each
    // trial's start state. Throws std::bad_alloc when the walkers' records are not to be had.
    static std::size_t round(const TTrialBatch& batch, TTrialBatch::Frontier& f, int workers,
                             const TTrialBatch::Rates& rates, std::vector<quint32>* startStates);

  private:
    struct Record {
        quint64 offset;  // draws from the frontier to the trial's start
        quint32 state;
        TrialResult result;
    };

    // Trials one after another from `from` draws past the frontier state until a trial would
    // start at or beyond `until` draws, or `most` trials are there.
    static void walk(const TTrialBatch& batch, quint32 frontierState, quint64 from, quint64 until,
                     std::size_t most, std::vector<Record>& out);
};
