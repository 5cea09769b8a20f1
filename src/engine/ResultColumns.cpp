/*
 * Reads a sorted column's percentile at index floor(p / 100 x n), capped at n - 1: p 50 over 5
 * values reads index 2.
 */
#include "ResultColumns.h"

#include <algorithm>
#include <cmath>

double TResultColumns::percentile(const MyDoubleList& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t n = sorted.size();
    const double at = std::floor(p / 100.0 * double(n));
    const std::size_t index = at <= 0 ? 0 : std::min(n - 1, std::size_t(at));
    return sorted[index];
}
