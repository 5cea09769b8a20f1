/*
 * Prepares chart data from result lists: percentile points, a histogram of per-unit returns with
 * its caption, and value-axis ranges with an optional small margin. The histogram takes the list's
 * first and last entries as its minimum and maximum, so it expects the list sorted ascending.
 * formatTwoDecimals gives the caption its numbers with the chosen decimal separator.
 */
#include "ResultChartData.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "common/DecimalSeparator.h"
#include "common/NumberConversion.h"

std::vector<QPointF> TResultChartData::percentilePoints(const MyDoubleList& sorted, double offset) {
    std::vector<QPointF> points;
    points.reserve(sorted.size());
    const double n = static_cast<double>(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        points.emplace_back(static_cast<double>(i) / n * 100, sorted[i] + offset);
    return points;
}

THistogramData TResultChartData::positionHistogram(const MyDoubleList& sorted,
                                                   QChar decimalSeparator) {
    THistogramData result;
    if (sorted.empty()) return result;
    const std::size_t n = sorted.size();
    const double min = sorted.front();
    const double max = sorted.back();
    // At most 50 bins, and fewer for short lists: 8 values give 8 bins.
    const std::size_t bins = std::min<std::size_t>(n, 50);
    const double width = (max - min) / static_cast<double>(bins);
    double sum = 0;
    for (const double v : sorted) sum += v;

    if (!(width > 0) || !std::isfinite(width)) {
        // Every value is the same (or the span overflows): one bar at the value.
        result.points.emplace_back(min, static_cast<double>(n));
    } else {
        // Each value is counted in the bin it falls in; the largest closes the last bin.
        std::vector<double> counts(bins, 0.0);
        for (const double v : sorted) {
            // For example, min 0, max 10 and 5 bins give width 2. A value of 3 lands in bin 1,
            // while 10 gives 5 and is held to the last bin, 4.
            const double at = std::floor((v - min) / width);
            const std::size_t bin = at <= 0 ? 0 : std::min(bins - 1, static_cast<std::size_t>(at));
            counts[bin] += 1;
        }
        result.points.reserve(bins);
        for (std::size_t b = 0; b < bins; ++b)
            result.points.emplace_back(min + (static_cast<double>(b) + 0.5) * width, counts[b]);
    }

    result.caption =
        QStringLiteral("Return Per Unit Position ($)  ") + QStringLiteral("[# of Entries = ") +
        QString::number(n) + QStringLiteral(", Min = ") + formatTwoDecimals(min, decimalSeparator) +
        QStringLiteral(", Max = ") + formatTwoDecimals(max, decimalSeparator) +
        QStringLiteral(", Avg = ") +
        formatTwoDecimals(sum / static_cast<double>(n), decimalSeparator) + QStringLiteral("]");
    return result;
}

THistogramData TResultChartData::positionHistogram(const MyDoubleList& sorted) {
    return positionHistogram(sorted, TDecimalSeparator::system());
}

TAxisRange TResultChartData::fitValueAxis(double lo, double hi, bool marginAbove,
                                          bool marginBelow) {
    // Bounds given in the wrong order are swapped first.
    if (lo > hi) std::swap(lo, hi);
    TAxisRange range;
    // With no margin on either side, the default range comes back as constructed; only a margin
    // makes the range fixed.
    if (!marginAbove && !marginBelow) return range;
    // The margin is a fiftieth of the span. For example, lo 0 and hi 100 give 2, so a margin above
    // only yields 0 to 102. A zero span gets no margin.
    const double m = (hi - lo) / 50;
    range.automatic = false;
    range.lower = marginBelow ? lo - m : lo;
    range.upper = marginAbove ? hi + m : hi;
    return range;
}

TAxisRange TResultChartData::fitValueAxis(const std::vector<std::vector<QPointF>>& series,
                                          bool marginAbove, bool marginBelow) {
    // The first point seeds both bounds, so an initial 0 never widens the range.
    bool any = false;
    double lo = 0;
    double hi = 0;
    for (const auto& points : series) {
        for (const QPointF& p : points) {
            if (!any) {
                lo = hi = p.y();
                any = true;
            }
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
        }
    }
    // With no points in any series, the default range is returned.
    if (!any) return TAxisRange{};
    return fitValueAxis(lo, hi, marginAbove, marginBelow);
}

QString TResultChartData::formatTwoDecimals(double value, QChar decimalSeparator) {
    QString text = QString::number(value, 'f', 2);
    // A small negative value rounds to zero; it reads as zero, not as "-0.00".
    if (text == QLatin1String("-0.00")) text = QStringLiteral("0.00");
    text.replace(u'.', decimalSeparator);
    return text;
}
