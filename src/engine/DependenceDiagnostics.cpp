/*
 * Measures dependence in returns taken in their given order. diagnose derives the lag-1
 * autocorrelation from centred products and counts sign runs for a runs test judged by the normal
 * distribution. It then calls automaticBlockLength, which finds where the autocovariances turn
 * insignificant and feeds a flat-top windowed estimate into the block-length formula. Degenerate
 * input leaves TDependence's defaults or a length of 1.
 */
#include "DependenceDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Autocovariances at lags 0 .. maxLag of the list less its mean, each divided by n.
std::vector<double> autocovariances(const MyDoubleList& x, std::size_t maxLag) {
    const std::size_t n = x.size();
    double mean = 0;
    for (double v : x) mean += v;
    mean /= double(n);
    std::vector<double> centred(n);
    for (std::size_t t = 0; t < n; ++t) centred[t] = x[t] - mean;
    // Lags stop at n - 1, so acov may be shorter than maxLag + 1, and callers test k against its
    // last index.
    std::vector<double> acov(std::min(maxLag, n - 1) + 1, 0.0);
    for (std::size_t k = 0; k < acov.size(); ++k) {
        double sum = 0;
        for (std::size_t t = 0; t + k < n; ++t) sum += centred[t] * centred[t + k];
        acov[k] = sum / double(n);
    }
    return acov;
}

// The flat-top lag window: 1 up to half the bandwidth, falling linearly to 0 at it.
double flatTop(double t) {
    t = std::fabs(t);
    if (t <= 0.5) return 1;
    if (t <= 1) return 2 * (1 - t);
    return 0;
}
}  // namespace

double TDependenceDiagnostics::automaticBlockLength(const MyDoubleList& x) {
    const std::size_t n = x.size();
    if (n < 3) return 1;
    const double dn = double(n);
    // kn is at least 5; for example, n = 1000 gives ceil(sqrt(3)) = 2, so kn = 5, and the log term
    // only exceeds 5 once log10 n passes 25.
    const std::size_t kn =
        std::max<std::size_t>(5, static_cast<std::size_t>(std::ceil(std::sqrt(std::log10(dn)))));
    const std::size_t mMax = static_cast<std::size_t>(std::ceil(std::sqrt(dn))) + kn;
    const std::vector<double> acov = autocovariances(x, mMax + kn);
    // A constant list has zero variance, so no correlation can be formed; a NaN also fails this
    // test.
    if (!(acov[0] > 0)) return 1;
    const std::size_t lags = acov.size() - 1;
    const double threshold = 2 * std::sqrt(std::log10(dn) / dn);
    const auto insignificant = [&](std::size_t k) {
        return k > lags || std::fabs(acov[k] / acov[0]) < threshold;
    };

    // The smallest lag m after which kn correlations in a row are insignificant; else the
    // last significant one.
    std::size_t mHat = 0;
    bool found = false;
    for (std::size_t m = 1; m <= mMax && !found; ++m) {
        bool run = true;
        for (std::size_t j = 0; j < kn && run; ++j) run = insignificant(m + j);
        if (run) {
            // mHat is the lag before the insignificant run begins, so a run starting at lag 1
            // gives 0, a bandwidth of 0 and a length of 1.
            mHat = m - 1;
            found = true;
        }
    }
    if (!found) {
        for (std::size_t k = 1; k <= std::min(mMax, lags); ++k) {
            if (!insignificant(k)) mHat = k;
        }
    }
    // For example, mHat = 3 with mMax = 15 gives a bandwidth of 6. The weights are then 1 for lags
    // 1 to 3, and 0.67, 0.33 and 0 for lags 4 to 6.
    const std::size_t bandwidth = std::min(2 * mHat, mMax);
    if (bandwidth == 0) return 1;

    double g = 0;
    double spectrum = acov[0];
    for (std::size_t k = 1; k <= std::min(bandwidth, lags); ++k) {
        const double w = flatTop(double(k) / double(bandwidth));
        g += 2 * w * double(k) * acov[k];
        spectrum += 2 * w * acov[k];
    }
    const double d = 2 * spectrum * spectrum;
    if (!(d > 0)) return 1;
    const double b = std::cbrt(2 * g * g / d) * std::cbrt(dn);
    // Overflow in g gives a non-finite b, which falls back to 1; finite results are clamped to
    // 1..n.
    if (!std::isfinite(b)) return 1;
    return std::clamp(b, 1.0, dn);
}

TDependence TDependenceDiagnostics::diagnose(const MyDoubleList& x) {
    TDependence d;
    const std::size_t n = x.size();
    if (n == 0) return d;
    d.band = 1.96 / std::sqrt(double(n));

    double mean = 0;
    for (double v : x) mean += v;
    mean /= double(n);
    double num = 0;
    double den = 0;
    for (std::size_t t = 0; t < n; ++t) {
        den += (x[t] - mean) * (x[t] - mean);
        if (t + 1 < n) num += (x[t] - mean) * (x[t + 1] - mean);
    }
    if (den > 0) d.lag1Autocorrelation = num / den;

    std::size_t wins = 0;
    for (std::size_t t = 0; t < n; ++t) {
        const bool win = x[t] >= 0;
        wins += win;
        // A new run starts at the first return and wherever the sign changes between win and loss;
        // for example, +, +, -, + gives 3 runs.
        if (t == 0 || win != (x[t - 1] >= 0)) ++d.runs;
    }
    const double n1 = double(wins);
    const double n2 = double(n - wins);
    if (n1 > 0 && n2 > 0) {
        const double total = n1 + n2;
        d.expectedRuns = 2 * n1 * n2 / total + 1;
        const double variance = 2 * n1 * n2 * (2 * n1 * n2 - total) / (total * total * (total - 1));
        if (variance > 0) {
            d.z = (double(d.runs) - *d.expectedRuns) / std::sqrt(variance);
            d.p = std::erfc(std::fabs(*d.z) / std::sqrt(2.0));
        }
    }
    d.blockLength = automaticBlockLength(x);
    d.looksDependent = (d.p && *d.p < 0.05) ||
                       (d.lag1Autocorrelation && std::fabs(*d.lag1Autocorrelation) > d.band);
    return d;
}
