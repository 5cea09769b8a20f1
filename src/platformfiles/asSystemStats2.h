#pragma once
// Statistics over the positions of a system. The program uses the span of the closed
// positions: the earliest entry and the latest exit (both -1 while unset) and daysSpanned.
#include <array>
#include <vector>

#include "asCustomStatRecord.h"
#include "asSystemStatsDetails.h"

class TasSystemStats2 {
  public:
    enum Group { All = 0, Long = 1, Short = 2, Equity = 3 };

    double earliestEntry = -1;
    double latestExit = -1;
    double daysSpanned = 0;
    std::array<TasSystemStatsDetails, 4> details{};
    std::vector<TasCustomStatRecord> customStats;

    void clear() { *this = TasSystemStats2(); }
};
