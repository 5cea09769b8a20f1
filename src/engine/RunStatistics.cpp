/*
 * Turns a finished run's sorted result columns into figures with 95 % intervals. Percentile bounds
 * come from order statistics: quantileRanks finds the 1-based ranks where a binomial CDF crosses
 * 2.5 % and 97.5 %, and percentileEstimate reads the values at those ranks. Shares of trials are
 * counted by binary search on the sorted columns and given Wilson intervals.
 */
#include "RunStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kZ = 1.959963984540054;  // two-sided 95 %

// log Γ(x) for x > 0. std::lgamma stores the sign in the global signgam, a race when runs are
// summarised on several threads at once (a sweep); the reentrant form keeps it local.
double logGamma(double x) {
    int sign = 0;
    return lgamma_r(x, &sign);
}

// P(B <= k) for k = 0 .. n of B ~ Binomial(n, q), summed in log space so that large n
// neither underflows nor costs more than the band where the mass lies (mean +- 40 sd).
class BinomialCdf {
  public:
    BinomialCdf(std::size_t n, double q) : m_n(n), m_q(q) {
        const double mean = double(n) * q;
        const double sd = std::sqrt(double(n) * q * (1 - q));
        // The band runs from mean - 40 sd - 1 (floored, at least 0) to mean + 40 sd + 1 (at most
        // n); at() treats the CDF as 0 below it and 1 above it.
        m_first = std::size_t(std::max(0.0, std::floor(mean - 40 * sd - 1)));
        const std::size_t last = std::size_t(std::min(double(n), std::ceil(mean + 40 * sd + 1)));
        m_cdf.reserve(last - m_first + 1);
        long double sum = 0;
        for (std::size_t k = m_first; k <= last; ++k) {
            sum += std::exp(static_cast<long double>(logPmf(k)));
            // Rounding can push the running sum a little past 1, so each stored value is capped at
            // 1.
            m_cdf.push_back(static_cast<double>(std::min<long double>(sum, 1)));
        }
    }

    // P(B <= k); k may be -1.
    double at(long long k) const {
        if (k < 0 || std::size_t(k) < m_first) return 0;
        const std::size_t i = std::size_t(k) - m_first;
        return i < m_cdf.size() ? m_cdf[i] : 1;
    }

  private:
    double logPmf(std::size_t k) const {
        const double n = double(m_n);
        const double kk = double(k);
        double log = logGamma(n + 1) - logGamma(kk + 1) - logGamma(n - kk + 1);
        // A term whose count is 0 is left out, so a q of 0 or 1 cannot give 0 x -infinity = NaN.
        if (k > 0) log += kk * std::log(m_q);
        if (k < m_n) log += (n - kk) * std::log1p(-m_q);
        return log;
    }

    std::size_t m_n;
    double m_q;
    std::size_t m_first = 0;
    std::vector<double> m_cdf;
};

TEstimate percentileEstimate(const MyDoubleList& sorted, double p) {
    TEstimate e;
    e.value = TResultColumns::percentile(sorted, p);
    const auto [low, high] = TRunStatistics::quantileRanks(sorted.size(), p / 100);
    // Ranks are 1-based, hence the - 1; an absent rank leaves that bound absent.
    if (low) e.low = sorted[*low - 1];
    if (high) e.high = sorted[*high - 1];
    return e;
}
}  // namespace

std::pair<std::optional<std::size_t>, std::optional<std::size_t>> TRunStatistics::quantileRanks(
    std::size_t n, double q) {
    std::optional<std::size_t> low;
    std::optional<std::size_t> high;
    // With no values, or q at or outside 0 and 1 (or NaN), neither bound exists.
    if (n == 0 || !(q > 0) || !(q < 1)) return {low, high};
    const BinomialCdf cdf(n, q);
    // P(B <= k - 1) rises with k: the last k at or under 0.025, the first at or over 0.975.
    std::size_t lo = 1;
    std::size_t hi = n;
    // If even P(B <= 0) exceeds 0.025 no k qualifies and low stays absent. For n 10, q 0.5: P(B <=
    // 1) is 11/1024 and P(B <= 2) is 56/1024, so low is 2.
    if (cdf.at(0) <= 0.025) {
        while (lo < hi) {
            // The midpoint is rounded up so that lo = mid always moves lo forward and the search
            // ends.
            const std::size_t mid = lo + (hi - lo + 1) / 2;
            if (cdf.at(static_cast<long long>(mid) - 1) <= 0.025)
                lo = mid;
            else
                hi = mid - 1;
        }
        low = lo;
    }
    // For n 10, q 0.5: P(B <= 7) is 968/1024 and P(B <= 8) is 1013/1024, so high is 9: the median
    // of ten values lies between the 2nd and the 9th.
    if (cdf.at(static_cast<long long>(n) - 1) >= 0.975) {
        lo = 1;
        hi = n;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (cdf.at(static_cast<long long>(mid) - 1) >= 0.975)
                hi = mid;
            else
                lo = mid + 1;
        }
        high = lo;
    }
    return {low, high};
}

TEstimate TRunStatistics::wilson(std::size_t successes, std::size_t trials) {
    TEstimate e;
    if (trials == 0) return e;
    const double n = double(trials);
    const double p = double(successes) / n;
    e.value = p;
    const double z2 = kZ * kZ;
    const double denominator = 1 + z2 / n;
    const double centre = (p + z2 / (2 * n)) / denominator;
    const double half = kZ / denominator * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // For 0 of 10: centre and half are both about 0.139, giving about 0 to 0.28; the clamps keep
    // rounding inside 0 to 1.
    e.low = std::max(0.0, centre - half);
    e.high = std::min(1.0, centre + half);
    return e;
}

TRunSummary TRunStatistics::summarize(const TRunOutcome& o) {
    TRunSummary s;
    for (std::size_t c = 0; c < kResultColumnCount; ++c) {
        // Runs before the empty check: an empty column gives value 0 and no bounds.
        for (std::size_t i = 0; i < TRunSummary::Percentiles.size(); ++i)
            s.percentiles[c][i] = percentileEstimate(o.columns[c], TRunSummary::Percentiles[i]);
    }
    const MyDoubleList& equity = o.column(TResultColumn::TerminalEquity);
    const std::size_t n = equity.size();
    if (n == 0) return s;
    s.ruin = wilson(o.stoppedAtMinimum, n);
    // upper_bound skips trials that end exactly at the starting capital: profit counts only those
    // strictly above it, while lower_bound below counts drawdowns at or above each level.
    const auto aboveStart = std::upper_bound(equity.begin(), equity.end(), o.startingCapital);
    s.profit = wilson(std::size_t(equity.end() - aboveStart), n);
    const MyDoubleList& drawdownPct = o.column(TResultColumn::MaxDrawdownPct);
    for (std::size_t i = 0; i < TRunSummary::DrawdownLevels.size(); ++i) {
        const auto atLeast = std::lower_bound(drawdownPct.begin(), drawdownPct.end(),
                                              TRunSummary::DrawdownLevels[i]);
        s.maxDrawdownPctAtLeast[i] = wilson(std::size_t(drawdownPct.end() - atLeast), n);
    }
    const double medianDrawdown = o.percentile(TResultColumn::MaxDrawdown, 50);
    if (medianDrawdown != 0)
        s.returnToDrawdown = o.percentile(TResultColumn::TerminalProfit, 50) / medianDrawdown;
    return s;
}
