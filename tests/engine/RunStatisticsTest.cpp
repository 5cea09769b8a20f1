/*
 * Checks the run statistics: the ranks that bound a 95% interval for a quantile, the Wilson
 * interval for a proportion, and the summary built from a run's result columns. referenceRanks
 * scans the exact binomial distribution to cross-check quantileRanks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/RunStatistics.h"

namespace {
using Ranks = std::pair<std::optional<std::size_t>, std::optional<std::size_t>>;

// The ranks by a plain scan over the exact binomial distribution (pmf by recurrence in long
// double), written apart from the program's search.
Ranks referenceRanks(std::size_t n, double q) {
    // pmf starts at P(0) = (1 - q)^n, and each step gives P(k + 1) = P(k) * (n - k) / (k + 1) * q
    // / (1 - q).
    std::vector<long double> cdf(n + 1);
    long double pmf = std::pow(1.0L - q, static_cast<long double>(n));
    long double sum = 0;
    for (std::size_t k = 0; k <= n; ++k) {
        sum += pmf;
        cdf[k] = sum;
        pmf = pmf * (n - k) / (k + 1) * q / (1 - q);
    }
    Ranks r;
    // The low rank is the largest k with cdf[k - 1] <= 0.025, and the high rank is the smallest k
    // with cdf[k - 1] >= 0.975. Either stays empty when no k qualifies.
    for (std::size_t k = 1; k <= n; ++k) {
        if (cdf[k - 1] <= 0.025L) r.first = k;
        if (!r.second && cdf[k - 1] >= 0.975L) r.second = k;
    }
    return r;
}

// For n = 1 and p = 1, cdf[0] is 0.99, so only the high rank 1 exists. For n = 1 and p = 50,
// cdf[0] is 0.5 and meets neither bound.
TEST(RunStatistics, QuantileIntervalRanks) {
    const std::optional<std::size_t> none;
    const struct {
        std::size_t n;
        double p;
        Ranks expected;
    } cases[] = {
        {1000, 5, {37, 65}},   {10000, 5, {458, 544}}, {1000, 1, {4, 18}},
        {10, 50, {2, 9}},      {10, 1, {none, 2}},     {10, 99, {9, none}},
        {2, 50, {none, none}}, {1, 50, {none, none}},  {1, 1, {none, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TRunStatistics::quantileRanks(c.n, c.p / 100), c.expected)
            << "n " << c.n << " p " << c.p;
    }
    for (std::size_t n : {3u, 17u, 100u, 999u, 1000u}) {  // (1 - q)^n stays within long double
        for (double p : TRunSummary::Percentiles)
            EXPECT_EQ(TRunStatistics::quantileRanks(n, p / 100), referenceRanks(n, p / 100))
                << "n " << n << " p " << p;
    }
}

// The point value is always successes / trials; 0 successes pin the low end at 0, and all
// successes pin the high end at 1.
TEST(RunStatistics, WilsonInterval) {
    const struct {
        std::size_t successes, trials;
        double low, high;
    } cases[] = {
        {0, 10, 0, 0.277532799863},
        {10, 10, 0.722467200137, 1},
        {1, 1000, 0.000176546370626, 0.00564255859796},
        {0, 1, 0, 0.793450685623},
        {1, 1, 0.206549314377, 1},
    };
    for (const auto& c : cases) {
        const TEstimate e = TRunStatistics::wilson(c.successes, c.trials);
        EXPECT_DOUBLE_EQ(e.value, double(c.successes) / double(c.trials));
        ASSERT_TRUE(e.low && e.high);
        EXPECT_NEAR(*e.low, c.low, 1e-11) << c.successes << " of " << c.trials;
        EXPECT_NEAR(*e.high, c.high, 1e-11) << c.successes << " of " << c.trials;
    }
}

// Ruin is stoppedAtMinimum over the trials, 2 / 10. The drawdown shares count values at or above
// each threshold: eight of 0..45 are at least 10.
TEST(RunStatistics, SummaryOfASmallRun) {
    TRunOutcome o;
    o.startingCapital = 100;
    o.minimumCapital = 50;
    // Ten trials: terminal equity 40 .. 130, drawdowns 0 .. 45 %.
    for (int i = 0; i < 10; ++i) {
        o.column(TResultColumn::TerminalEquity).push_back(40 + 10 * i);
        o.column(TResultColumn::TerminalProfit).push_back(-60 + 10 * i);
        o.column(TResultColumn::MaxDrawdown).push_back(5 * i);
        o.column(TResultColumn::MaxDrawdownPct).push_back(5 * i);
    }
    o.stoppedAtMinimum = 2;  // 40 and 50
    const TRunSummary s = TRunStatistics::summarize(o);
    EXPECT_DOUBLE_EQ(s.ruin.value, 0.2);
    EXPECT_DOUBLE_EQ(s.profit.value, 0.3);               // 110, 120, 130; 100 is not a profit
    const double atLeast[] = {0.8, 0.6, 0.4, 0.2, 0.0};  // >= 10, 20, 30, 40, 50 %
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(s.maxDrawdownPctAtLeast[i].value, atLeast[i]) << i;
    // Medians are the elements at index 5: profit -10, drawdown 25.
    ASSERT_TRUE(s.returnToDrawdown);
    EXPECT_DOUBLE_EQ(*s.returnToDrawdown, -10.0 / 25);
    // Rank k picks the k-th smallest value, so ranks 2 and 9 of the equity column 40..130 are 50
    // and 120.
    const TEstimate median = s.percentiles[std::size_t(TResultColumn::TerminalEquity)][4];
    EXPECT_EQ(median.value, 90);
    EXPECT_EQ(median.low, 50);  // ranks 2 and 9
    EXPECT_EQ(median.high, 120);

    // With every drawdown at zero there is no ratio, so returnToDrawdown is empty.
    o.column(TResultColumn::MaxDrawdown).assign(10, 0);
    EXPECT_FALSE(TRunStatistics::summarize(o).returnToDrawdown);
}
}  // namespace
