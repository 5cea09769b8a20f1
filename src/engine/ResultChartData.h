#pragma once
// What the result charts draw, as plain data: the percentile curve of a sorted result
// column, the histogram of the positions list with its axis caption, and the value axis
// range fitted to the values a chart holds.
#include <QChar>
#include <QPointF>
#include <vector>

#include "HistogramData.h"
#include "common/MyDoubleList.h"

struct TAxisRange {
    bool automatic = true;  // no margin asked for, or no values: the axis scales itself
    double lower = 0;
    double upper = 0;
};

class TResultChartData {
  public:
    // Point i of n: x = i / n * 100 (percent), y = value i + offset. Empty for an empty column.
    static std::vector<QPointF> percentilePoints(const MyDoubleList& sorted, double offset);

    // The histogram of a sorted list over min(n, 50) bins of equal width from its smallest to
    // its largest value, one point per bin at its middle (empty bins count 0; a list of
    // equal values is one point at the value), and the bottom axis caption with two decimals
    // and the given separator. An empty list gives no points and no caption.
    static THistogramData positionHistogram(const MyDoubleList& sorted, QChar decimalSeparator);
    static THistogramData positionHistogram(const MyDoubleList& sorted);

    // Range for values from lo to hi (either order) with a fiftieth of the span added above
    // and/or below.
    static TAxisRange fitValueAxis(double lo, double hi, bool marginAbove, bool marginBelow);
    // The same over the y values of every series; automatic when they hold no point.
    static TAxisRange fitValueAxis(const std::vector<std::vector<QPointF>>& series,
                                   bool marginAbove, bool marginBelow);

    // "0.00": two decimals, the given separator, no thousands separator.
    static QString formatTwoDecimals(double value, QChar decimalSeparator);
};
