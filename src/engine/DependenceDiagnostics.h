#pragma once
// Whether a history's trades look dependent, from the list in its own order: the lag-1
// autocorrelation with its 95 % band, the Wald-Wolfowitz runs test of wins (a return of 0 or
// more) and losses, and the automatic mean block length of the stationary bootstrap
// (Politis and White 2004, with the 2009 correction by Patton, Politis and White).
#include <cstddef>
#include <optional>

#include "common/MyDoubleList.h"

struct TDependence {
    std::optional<double> lag1Autocorrelation;  // absent when every return is the same
    double band = 0;                            // 1.96 / sqrt(n)
    std::size_t runs = 0;
    std::optional<double> expectedRuns;  // absent without both wins and losses
    std::optional<double> z;
    std::optional<double> p;  // two-sided, from the normal distribution
    double blockLength = 1;   // the automatic mean block length, 1 to n
    // The autocorrelation is outside its band or the runs test's p is below 0.05.
    bool looksDependent = false;
};

class TDependenceDiagnostics {
  public:
    static constexpr const char* Hint = "Trades look dependent: consider block resampling";

    // For a list of at least one return.
    static TDependence diagnose(const MyDoubleList& ordered);
    // The mean block length alone: at least 1 and at most the list's length (1 for a list
    // too short or too even to estimate from).
    static double automaticBlockLength(const MyDoubleList& ordered);
};
