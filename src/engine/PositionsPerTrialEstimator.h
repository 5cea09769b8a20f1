#pragma once
// How many positions a trial should take to cover a trading period: the source's rate of
// positions per day of trading, times a year or a duration in years (365 days), months (30) or
// days. Estimates are rounded to the nearest whole number, a half to the even neighbour. An
// estimate that cannot be made (count or days not above 0, no unit, a duration that is not a
// number, a result beyond a 32-bit count) is NotAvailable; 0 and negative estimates come back
// as computed and are not usable either.
#include <QString>
#include <QtGlobal>

#include "PlatformLink.h"
#include "RunFailure.h"
#include "RunRequest.h"

enum class TDurationUnit { None, Year, Month, Day };

class TPositionsPerTrialEstimator {
  public:
    static constexpr qint32 NotAvailable = -1;

    static qint32 estimatePerYear(qint32 positionCount, double sourceDays);
    static qint32 estimateForDuration(qint32 positionCount, double sourceDays, double duration,
                                      TDurationUnit unit);
    // Days of trading in one unit; 0 for None.
    static double daysPerUnit(TDurationUnit unit);

    // The positions of source counted as a run loads them, before sorting and pre-processing,
    // with the days of trading the source covers (0 when it does not say). False with failure
    // set when the source refuses or gives no positions. platform may be nullptr.
    // warning, when given, gets the source's warning (see TPositionSource).
    static bool countSourcePositions(const TSourceSpec& source, TPlatformLink* platform,
                                     qint32& count, double& sourceDays, TRunFailure& failure,
                                     QString* warning = nullptr);

    // Days as the estimator shows them: three decimals with the given separator, no grouping;
    // empty when they are not above 0.
    static QString daysText(double days, QChar decimalSeparator);
};
