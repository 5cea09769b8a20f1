/*
 * Applies the pre-processing steps to a positions list and works out which source entries survive
 * them. preprocessPositions changes the sorted list in place and stops at the first bad parameter
 * or non-finite result. keptInOriginalOrder repeats the same arithmetic and cut counts on the
 * unsorted source. It then maps the kept sorted ranks back to source indices, so the result stays
 * in source order. Both use cutCount, so their cut sizes agree.
 */
#include "PositionPreprocessor.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {
// A unit value or cost so large that a return overflows is as unusable as one out of range.
bool allFinite(const MyDoubleList& positions) {
    for (double v : positions) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}
}  // namespace

// For example, count 10 at 25 % gives 2.5, which rounds to 2, and 35 % gives 3.5, which rounds to
// 4. A NaN percent yields NaN, which fails the k > 0 test and gives 0.
std::size_t TPositionPreprocessor::cutCount(std::size_t count, double percent) {
    // std::nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double k = std::nearbyint(static_cast<double>(count) * percent / 100);
    if (!(k > 0)) return 0;
    if (k >= static_cast<double>(count)) return count;
    return static_cast<std::size_t>(k);
}

bool TPositionPreprocessor::preprocessPositions(const TPreprocessing& steps,
                                                MyDoubleList& positions) {
    if (steps.applyUnitValue) {
        // The negated test refuses NaN as well as zero and negative values.
        if (!(steps.unitValue > 0)) return false;
        for (double& v : positions) v *= steps.unitValue;
        if (!allFinite(positions)) return false;
    }
    if (steps.applyTransactionCost) {
        if (std::isnan(steps.transactionCost)) return false;
        for (double& v : positions) v -= steps.transactionCost;
        if (!allFinite(positions)) return false;
    }
    if (steps.cutBestWinners) {
        if (!(steps.cutBestWinnersPct >= 0)) return false;
        // The list is sorted ascending, so the best winners are at the tail, and shrinking the
        // list drops them.
        positions.resize(positions.size() - cutCount(positions.size(), steps.cutBestWinnersPct));
    }
    if (steps.cutWorstLosers) {
        if (!(steps.cutWorstLosersPct >= 0)) return false;
        // The losers cut is counted on what the winners cut left. For example, 10 entries with a
        // 20 % winners cut leave 8, and then 25 % losers removes 2 from the front.
        const std::size_t k = cutCount(positions.size(), steps.cutWorstLosersPct);
        positions.erase(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return true;
}

MyDoubleList TPositionPreprocessor::keptInOriginalOrder(const TPreprocessing& steps,
                                                        const MyDoubleList& source) {
    MyDoubleList values = source;
    if (steps.applyUnitValue) {
        for (double& v : values) v *= steps.unitValue;
    }
    if (steps.applyTransactionCost) {
        for (double& v : values) v -= steps.transactionCost;
    }
    const std::size_t n = values.size();
    std::size_t begin = 0;
    std::size_t end = n;
    // The same counting as preprocessPositions: the losers count is taken on end, the size left
    // after the winners cut.
    if (steps.cutBestWinners) end -= cutCount(n, steps.cutBestWinnersPct);
    if (steps.cutWorstLosers) begin += cutCount(end, steps.cutWorstLosersPct);
    // When nothing was cut, the scaled values already are the answer in source order.
    if (begin == 0 && end == n) return values;

    // Ascending by value; of equal values the later entry first. NaN, which no source should
    // give, sorts last so that the order stays strict.
    std::vector<std::size_t> byValue(n);
    std::iota(byValue.begin(), byValue.end(), std::size_t{0});
    // Sorts source indices by value. Among equal values, the larger source index sorts first, so
    // it gets the lower rank.
    std::sort(byValue.begin(), byValue.end(), [&values](std::size_t i, std::size_t j) {
        const double a = values[i];
        const double b = values[j];
        if (a < b) return true;
        if (b < a) return false;
        const bool aNan = std::isnan(a);
        const bool bNan = std::isnan(b);
        // When exactly one value is NaN, the other sorts first. Two NaNs fall through to the index
        // order.
        if (aNan != bNan) return bNan;
        return i > j;
    });
    std::vector<bool> keep(n, false);
    // Ranks begin to end - 1 are the survivors. Marking them by source index lets the next pass
    // emit them in source order.
    for (std::size_t i = begin; i < end; ++i) keep[byValue[i]] = true;
    MyDoubleList kept;
    kept.reserve(end - begin);
    for (std::size_t i = 0; i < n; ++i) {
        if (keep[i]) kept.push_back(values[i]);
    }
    return kept;
}
