/*
 * Checks the pure helpers behind the result charts: percentile points, a histogram of position
 * returns with its caption, two-decimal formatting, and the fitting of a value axis. expectPoints
 * compares x within 1e-12 and y exactly.
 */
#include <gtest/gtest.h>

#include "engine/ResultChartData.h"

namespace {
void expectPoints(const std::vector<QPointF>& actual, const std::vector<QPointF>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-12) << "point " << i;
        EXPECT_EQ(actual[i].y(), expected[i].y()) << "point " << i;
    }
}

TEST(ResultChartData, PercentilePoints) {
    // Point i has x = 100 * i / n and y = the value plus the offset, so 5 with -2 gives (0, 3). A
    // list of 1000 ends at x = 99.9, never reaching 100.
    expectPoints(TResultChartData::percentilePoints({5}, -2), {{0, 3}});
    expectPoints(TResultChartData::percentilePoints({1, 2, 3, 4}, 10),
                 {{0, 11}, {25, 12}, {50, 13}, {75, 14}});
    MyDoubleList thousand(1000, 7);
    const auto points = TResultChartData::percentilePoints(thousand, 0);
    EXPECT_DOUBLE_EQ(points.back().x(), 99.9);
}

// Bins split the range from min to max evenly, and each point sits at a bin's centre. For 1..4 the
// width is 0.75, so the first centre is 1.375. A list of equal values gives one point.
TEST(ResultChartData, HistogramWalk) {
    struct Case {
        const char* name;
        MyDoubleList positions;
        std::vector<QPointF> points;
    };
    const Case cases[] = {
        {"four bins", {1, 2, 3, 4}, {{1.375, 1}, {2.125, 1}, {2.875, 1}, {3.625, 1}}},
        // Values after a gap stay in their own bin; the empty bins between drop to zero.
        {"a gap", {0, 0.1, 0.9, 1}, {{0.125, 2}, {0.375, 0}, {0.625, 0}, {0.875, 2}}},
        {"two far apart", {-100, -100, 100, 100}, {{-75, 2}, {-25, 0}, {25, 0}, {75, 2}}},
        {"all equal", {5, 5, 5}, {{5, 3}}},
        {"single", {-2}, {{-2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPoints(TResultChartData::positionHistogram(c.positions, u'.').points, c.points);
    }

    // 1000 spread values give 50 bins, and their counts add up to every entry.
    MyDoubleList many;
    for (int i = 0; i < 1000; ++i) many.push_back(i * i / 1000.0);
    const THistogramData h = TResultChartData::positionHistogram(many, u'.');
    EXPECT_EQ(h.points.size(), 50u);
    double total = 0;
    for (const QPointF& p : h.points) total += p.y();
    EXPECT_EQ(total, 1000);
}

// The caption gives the entry count, min, max and mean to two decimals with the given separator.
// The mean of the second list is 97530.8681 / 4 = 24382.72. An empty list gives no caption, and
// -0.001 prints as 0.00 without a sign.
TEST(ResultChartData, HistogramCaption) {
    EXPECT_EQ(TResultChartData::positionHistogram({1, 2, 3, 4}, u'.').caption,
              QStringLiteral("Return Per Unit Position ($)  [# of Entries = 4, Min = 1.00, "
                             "Max = 4.00, Avg = 2.50]"));
    EXPECT_EQ(
        TResultChartData::positionHistogram({-1234.567, -0.001, 0.004, 98765.4321}, u',').caption,
        QStringLiteral("Return Per Unit Position ($)  [# of Entries = 4, Min = -1234,57, "
                       "Max = 98765,43, Avg = 24382,72]"));
    EXPECT_TRUE(TResultChartData::positionHistogram({}, u'.').caption.isEmpty());
    EXPECT_EQ(TResultChartData::formatTwoDecimals(-0.001, u'.'), QStringLiteral("0.00"));
}

// A margin of 2% of the span is added on each flagged side, whatever the order of lo and hi:
// 0..100 becomes -2..102. With neither flag the axis is automatic, and equal ends stay fixed at
// that value. For the series overload, the min and max come from all the points (-10 and 90, so
// -12..92); series with no points give an automatic axis.
TEST(ResultChartData, FitValueAxis) {
    struct Case {
        double lo, hi;
        bool above, below;
        TAxisRange expected;
    };
    const Case cases[] = {
        {0, 100, true, true, {false, -2, 102}}, {100, 0, true, true, {false, -2, 102}},
        {0, 100, true, false, {false, 0, 102}}, {0, 100, false, true, {false, -2, 100}},
        {0, 100, false, false, {true, 0, 0}},   {7, 7, true, true, {false, 7, 7}},
    };
    for (const Case& c : cases) {
        const TAxisRange r = TResultChartData::fitValueAxis(c.lo, c.hi, c.above, c.below);
        EXPECT_EQ(r.automatic, c.expected.automatic) << c.lo << ' ' << c.hi;
        if (!c.expected.automatic) {
            EXPECT_DOUBLE_EQ(r.lower, c.expected.lower) << c.lo << ' ' << c.hi;
            EXPECT_DOUBLE_EQ(r.upper, c.expected.upper) << c.lo << ' ' << c.hi;
        }
    }

    const std::vector<std::vector<QPointF>> series = {{{0, 40}, {50, 90}}, {}, {{0, -10}}};
    const TAxisRange r = TResultChartData::fitValueAxis(series, true, true);
    EXPECT_FALSE(r.automatic);
    EXPECT_DOUBLE_EQ(r.lower, -12);
    EXPECT_DOUBLE_EQ(r.upper, 92);
    EXPECT_TRUE(TResultChartData::fitValueAxis({{}}, true, true).automatic);
}
}  // namespace
