/*
 * Holds the fixed description of each result column as a constexpr array and hands it out as a
 * span over that array, so rows() builds nothing at run time.
 */
#include "ResultColumnTable.h"

#include "ControlNames.h"

namespace {
using C = TResultColumn;
// Rows must stay in TResultColumn order. The check below counts the rows but does not test their
// order.
constexpr TResultColumnInfo kRows[] = {
    {C::TerminalEquity, "terminalEquity", "Terminal equity $", Ctl::Chart_EquityDistribution, 2},
    {C::TerminalProfit, "terminalProfit", "Terminal profit $", Ctl::Chart_ProfitDistribution, 2},
    {C::MaxDrawdown, "maxDrawdown", "Max drawdown $", Ctl::Chart_MaxDD_Dist, 2},
    {C::MaxDrawdownPct, "maxDrawdownPct", "Max drawdown %", Ctl::Chart_MaxDDPct_Dist, 2},
    {C::LongestWinRun, "longestWinRun", "Longest win run", Ctl::Chart_MaxWinRun, 0},
    {C::LongestLossRun, "longestLossRun", "Longest loss run", Ctl::Chart_MaxLoseRun, 0},
    {C::WorstEquity, "worstEquity", "Worst equity $", Ctl::Chart_WorstEquity, 2},
};
static_assert(std::size(kRows) == kResultColumnCount, "one row per result column");
}  // namespace

std::span<const TResultColumnInfo> TResultColumnTable::rows() { return kRows; }
