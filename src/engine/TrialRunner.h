#pragma once
// RunTrial: one trial of randomly drawn positions (with replacement) sized against a running
// equity. It makes exactly one draw from rng per position taken and stops after the position
// that takes the equity to or below the minimum capital. positions holds count >= 1 per-unit
// returns in dollars. The equity path (starting capital, then the equity after every position
// taken) goes to path, which has room for positionsPerTrial + 1 values; nothing is allocated.
// The overload with a vector appends the path to it instead.
#include <cstddef>
#include <vector>

#include "PosSizingRec.h"
#include "RandomGenerator.h"
#include "TrialResult.h"

class TTrialRunner {
  public:
    static TrialResult runTrial(int positionsPerTrial, const PosSizingRec& sizing,
                                double startingCapital, double minimumCapital,
                                const double* positions, std::size_t count, TRandomGenerator& rng,
                                double* path = nullptr);
    static TrialResult runTrial(int positionsPerTrial, const PosSizingRec& sizing,
                                double startingCapital, double minimumCapital,
                                const double* positions, std::size_t count, TRandomGenerator& rng,
                                std::vector<double>* curve);

    // The positions taken in their own order, from the first again after the last, through
    // the same sizing and stop as a trial; no generator involved.
    static TrialResult runInOrder(int positionsPerTrial, const PosSizingRec& sizing,
                                  double startingCapital, double minimumCapital,
                                  const double* positions, std::size_t count,
                                  double* path = nullptr);

    // Without replacement: the sorted list copied into work (room for count values) and
    // taken in a random order, shuffled again before each further pass over it.
    static TrialResult runShuffled(int positionsPerTrial, const PosSizingRec& sizing,
                                   double startingCapital, double minimumCapital,
                                   const double* sorted, std::size_t count, double* work,
                                   TRandomGenerator& rng, double* path = nullptr);

    // Stationary bootstrap: blocks of the list in its own order, of mean length
    // meanBlockLength (at least 1), each starting at random.
    static TrialResult runBlocks(int positionsPerTrial, const PosSizingRec& sizing,
                                 double startingCapital, double minimumCapital,
                                 const double* ordered, std::size_t count, double meanBlockLength,
                                 TRandomGenerator& rng, double* path = nullptr);
};
