#pragma once
// The result columns of a run, one value per trial, in the order the program lists them.
// Dollars except the drawdown percentage and the two run lengths (counts). What each column
// is called and how it is shown lives in the settings layer's table of result columns.
#include <cstddef>

#include "common/MyDoubleList.h"

enum class TResultColumn {
    TerminalEquity,
    TerminalProfit,  // terminal equity less the starting capital
    MaxDrawdown,
    MaxDrawdownPct,
    LongestWinRun,
    LongestLossRun,
    WorstEquity,
};
inline constexpr std::size_t kResultColumnCount = 7;

class TResultColumns {
  public:
    // The element at index floor(p / 100 * n) of a sorted column, capped at n - 1; 0 for an
    // empty column.
    static double percentile(const MyDoubleList& sorted, double p);
};
