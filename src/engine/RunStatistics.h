#pragma once
// How precise a run's figures are: percentiles of each result column with 95 % intervals from
// order statistics, probabilities (ruin, profit, deep drawdowns) with 95 % Wilson intervals,
// and the return-to-drawdown ratio. Computed once from a finished run's sorted columns.
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "RunOutcome.h"

// A figure and its 95 % interval; a bound the data cannot give is absent.
struct TEstimate {
    double value = 0;
    std::optional<double> low;
    std::optional<double> high;
};

struct TRunSummary {
    static constexpr std::array<double, 9> Percentiles = {1, 5, 10, 25, 50, 75, 90, 95, 99};
    static constexpr std::array<double, 5> DrawdownLevels = {10, 20, 30, 40, 50};  // percent

    // [column][i]: percentile Percentiles[i] of the column, values in the column's units.
    std::array<std::array<TEstimate, Percentiles.size()>, kResultColumnCount> percentiles{};
    TEstimate ruin;    // share of trials ending at or below the minimum capital, 0 to 1
    TEstimate profit;  // share of trials ending above the starting capital
    std::array<TEstimate, DrawdownLevels.size()> maxDrawdownPctAtLeast{};
    // Median terminal profit / median maximum drawdown ($); absent when that median is 0.
    std::optional<double> returnToDrawdown;
};

class TRunStatistics {
  public:
    // Every figure of a Done outcome (all zeros for an outcome without trials).
    static TRunSummary summarize(const TRunOutcome& outcome);

    // The 1-based ranks l, u of the order statistics that bound the q-quantile of n values
    // with 95 % confidence: with B ~ Binomial(n, q), l is the largest k >= 1 with
    // P(B <= k - 1) <= 0.025 and u the smallest k <= n with P(B <= k - 1) >= 0.975.
    static std::pair<std::optional<std::size_t>, std::optional<std::size_t>> quantileRanks(
        std::size_t n, double q);

    // successes / trials with its 95 % Wilson score interval.
    static TEstimate wilson(std::size_t successes, std::size_t trials);
};
