/*
 * Turns a source's position count and days of trading into per-period position estimates. It also
 * counts a source's positions by loading them through TPositionSource. An estimate scales the
 * positions per day by the days in the unit and by the duration. The result then passes through
 * roundedCount, which turns NaN, infinities and anything outside the 32-bit range into
 * NotAvailable.
 */
#include "PositionsPerTrialEstimator.h"

#include <cmath>
#include <limits>

#include "PositionSource.h"

namespace {
// std::nearbyint rounds a half to the even neighbour in the default rounding mode. A value
// beyond the 32-bit range (or not finite) has no count to give.
qint32 roundedCount(double value) {
    const double rounded = std::nearbyint(value);
    // NaN fails both comparisons, so the negated test catches it along with out-of-range values.
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max()))
        return TPositionsPerTrialEstimator::NotAvailable;
    return static_cast<qint32>(rounded);
}
}  // namespace

double TPositionsPerTrialEstimator::daysPerUnit(TDurationUnit unit) {
    switch (unit) {
        case TDurationUnit::Year:
            return 365;
        case TDurationUnit::Month:
            return 30;
        case TDurationUnit::Day:
            return 1;
        case TDurationUnit::None:
            break;
    }
    return 0;
}

qint32 TPositionsPerTrialEstimator::estimatePerYear(qint32 positionCount, double sourceDays) {
    return estimateForDuration(positionCount, sourceDays, 1, TDurationUnit::Year);
}

qint32 TPositionsPerTrialEstimator::estimateForDuration(qint32 positionCount, double sourceDays,
                                                        double duration, TDurationUnit unit) {
    // For example, 120 positions over 730 days for one year give 120 / 730 * 365 = 60.
    if (positionCount <= 0 || !(sourceDays > 0) || unit == TDurationUnit::None ||
        std::isnan(duration))
        return NotAvailable;
    // Duration is checked only for NaN. An infinite duration makes the product infinite, which
    // roundedCount refuses, and a negative duration gives a negative estimate.
    return roundedCount(positionCount / sourceDays * daysPerUnit(unit) * duration);
}

bool TPositionsPerTrialEstimator::countSourcePositions(const TSourceSpec& source,
                                                       TPlatformLink* platform, qint32& count,
                                                       double& sourceDays, TRunFailure& failure,
                                                       QString* warning) {
    count = 0;
    MyDoubleList positions;
    if (!TPositionSource::loadSourcePositions(source, platform, positions, sourceDays, failure,
                                              warning))
        return false;
    // A list that loaded empty is refused with the empty-list failure; sourceDays keeps what the
    // load set.
    if (positions.empty()) {
        failure = TPositionSource::emptyListFailure();
        return false;
    }
    // A list longer than the 32-bit maximum is reported as that maximum.
    constexpr std::size_t most = std::numeric_limits<qint32>::max();
    count = static_cast<qint32>(std::min(positions.size(), most));
    return true;
}

QString TPositionsPerTrialEstimator::daysText(double days, QChar decimalSeparator) {
    if (!(days > 0)) return {};
    // Three fixed decimals, so 365.5 gives "365.500" before the dot becomes the given separator.
    QString text = QString::number(days, 'f', 3);
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}
