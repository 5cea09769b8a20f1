#include "PositionPreprocessor.h"

#include <cmath>

namespace {
// A unit value or cost so large that a return overflows is as unusable as one out of range.
bool allFinite(const MyDoubleList& positions) {
    for (double v : positions) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}
}  // namespace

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
        positions.resize(positions.size() - cutCount(positions.size(), steps.cutBestWinnersPct));
    }
    if (steps.cutWorstLosers) {
        if (!(steps.cutWorstLosersPct >= 0)) return false;
        const std::size_t k = cutCount(positions.size(), steps.cutWorstLosersPct);
        positions.erase(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return true;
}
