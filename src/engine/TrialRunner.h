#pragma once
// RunTrial: one trial of randomly drawn positions (with replacement) from setup's list, sized
// against a running equity. It makes exactly one draw from rng per position taken and stops
// after the position that takes the equity to or below the minimum capital. The equity path
// (starting capital, then the equity after every position taken) goes to path, which has room
// for positionsPerTrial + 1 values; nothing is allocated. The overload with a vector appends
// the path to it instead.
#include <vector>

#include "RandomGenerator.h"
#include "TrialResult.h"
#include "TrialSetup.h"

class TTrialRunner {
  public:
    static TrialResult runTrial(const TTrialSetup& setup, TRandomGenerator& rng,
                                double* path = nullptr);
    static TrialResult runTrial(const TTrialSetup& setup, TRandomGenerator& rng,
                                std::vector<double>* curve);

    // setup's list taken in its own order, from the first again after the last, through the
    // same sizing and stop as a trial; no generator involved.
    static TrialResult runInOrder(const TTrialSetup& setup, double* path = nullptr);

    // Without replacement: setup's list, sorted, copied into work (room for count values) and
    // taken in a random order, shuffled again before each further pass over it.
    static TrialResult runShuffled(const TTrialSetup& setup, double* work, TRandomGenerator& rng,
                                   double* path = nullptr);

    // Stationary bootstrap: blocks of setup's list in its own order, of mean length
    // meanBlockLength (at least 1), each starting at random.
    static TrialResult runBlocks(const TTrialSetup& setup, double meanBlockLength,
                                 TRandomGenerator& rng, double* path = nullptr);
};
