#pragma once
// RunTrial: one trial of randomly drawn positions (with replacement) sized against a running
// equity. It makes exactly one draw from rng per position taken and stops after the position
// that takes the equity to or below the minimum capital. positions holds count >= 1 per-unit
// returns in dollars. Allocates nothing unless curve is given; the equity curve (starting
// capital, then the equity after every position taken) is appended to *curve.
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
                                std::vector<double>* curve = nullptr);
};
