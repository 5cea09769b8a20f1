/*
 * Checks the estimator that turns a data source's position count and the days it spans into a
 * count of positions per trial, and the text it shows for those days. A table of count, days,
 * duration and unit goes through estimateForDuration, which returns either a rounded estimate or
 * NotAvailable. A fixture writes bytes to a temporary folder, passes the spec to
 * countSourcePositions, and reads back the count, the days and the failure.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "engine/PositionsPerTrialEstimator.h"
#include "support/PerformanceFileWriter.h"

namespace {
using E = TPositionsPerTrialEstimator;
using U = TDurationUnit;
// Every estimate that cannot be computed, or that would not fit a 32-bit count, comes back as this
// value.
constexpr qint32 NA = E::NotAvailable;
// NaN and the infinities are fed in as days or durations, and each must give NotAvailable.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The estimate is count / days times the duration in days, rounded half to even: 250 / 500 x 365 =
// 182.5 becomes 182. A duration of zero or below is still computed, while a count or days at or
// below zero, NaN, or a None unit gives NotAvailable.
TEST(PositionsPerTrialEstimator, EstimatesRoundHalvesToTheEvenNeighbour) {
    struct Case {
        qint32 count;
        double days;
        double duration;
        TDurationUnit unit;
        qint32 expected;
    };
    // In the overflow rows, 2000000000 / 0.001 is 2e12 positions a day, and 1e300 years or
    // infinite days are far past qint32, so each is refused instead of converted.
    const Case cases[] = {
        {250, 500, 1, U::Year, 182},    // 182.5
        {100, 365, 2, U::Year, 200},    //
        {100, 365, 6, U::Month, 49},    // 49.3
        {100, 365, 10, U::Day, 3},      // 2.7
        {7, 2, 1, U::Day, 4},           // 3.5 goes up to the even 4
        {5, 2, 1, U::Day, 2},           // 2.5 goes down to the even 2
        {100, 365, 1.5, U::Year, 150},  // fractional durations
        {100, 365, 0, U::Year, 0},      // computed, but not an estimate to use
        {100, 365, -2, U::Year, -200},  //
        // Nothing to compute from.
        {0, 365, 1, U::Year, NA},
        {-5, 365, 1, U::Year, NA},
        {100, 0, 1, U::Year, NA},
        {100, -1, 1, U::Year, NA},
        {100, kNaN, 1, U::Year, NA},
        {100, 365, kNaN, U::Year, NA},
        {100, 365, 1, U::None, NA},
        // Beyond a 32-bit count: no estimate rather than a wrapped or undefined number.
        {2000000000, 0.001, 1, U::Day, NA},
        {100, 365, 1e300, U::Year, NA},
        {100, 365, kInf, U::Day, NA},
        {100, 365, -kInf, U::Day, NA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " / " << c.days << " x " << c.duration
                                        << " unit " << static_cast<int>(c.unit));
        EXPECT_EQ(E::estimateForDuration(c.count, c.days, c.duration, c.unit), c.expected);
    }
    // estimatePerYear agrees with a one-year duration: 320 / 500 x 365 = 233.6 rounds to 234.
    EXPECT_EQ(E::estimatePerYear(250, 500), 182);
    EXPECT_EQ(E::estimatePerYear(320, 500), 234);  // 233.6
    EXPECT_EQ(E::estimatePerYear(100, 0), NA);
    EXPECT_EQ(E::estimatePerYear(0, 500), NA);
}

// daysText prints three decimals with the given separator in place of the point, rounding
// 12345.6789 to 12345.679, and gives an empty string for zero or negative days.
TEST(PositionsPerTrialEstimator, DaysShowThreeDecimalsWithTheGivenSeparator) {
    EXPECT_EQ(E::daysText(500, QLatin1Char('.')), QStringLiteral("500.000"));
    EXPECT_EQ(E::daysText(757.2604, QLatin1Char(',')), QStringLiteral("757,260"));
    EXPECT_EQ(E::daysText(12345.6789, QLatin1Char('.')), QStringLiteral("12345.679"));
    EXPECT_EQ(E::daysText(0, QLatin1Char('.')), QString());
    EXPECT_EQ(E::daysText(-3, QLatin1Char('.')), QString());
}

class PositionsPerTrialSourceCount : public ::testing::Test {
  protected:
    // Uses EXPECT_TRUE because gtest's ASSERT macros work only in functions that return void; the
    // path is returned even if the open failed.
    QString file(const char* name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    bool count(const TSourceSpec& source) {
        return E::countSourcePositions(source, nullptr, m_count, m_days, m_failure);
    }

    QTemporaryDir m_dir;
    // Both outputs start at -7, a value no expectation uses, so an output the call never writes
    // shows up as a mismatch.
    qint32 m_count = -7;
    double m_days = -7;
    TRunFailure m_failure;
};

// Text lines that do not parse as numbers are skipped, so 12.5, -3 and 40 make 3. Neither the
// model nor the text file gives days, so both report 0. The performance file's 500.5 is 510.5 less
// 10, taken from the two closed() calls.
TEST_F(PositionsPerTrialSourceCount, CountsTheSourceAsLoadedWithItsDays) {
    TSourceSpec model;
    model.kind = TSourceKind::StaticModel;
    model.model = {60, 30, 100, 50};
    ASSERT_TRUE(count(model));
    EXPECT_EQ(m_count, 100);  // the static model always holds 100 positions
    EXPECT_EQ(m_days, 0);

    TSourceSpec text;
    text.kind = TSourceKind::TextFile;
    text.fileName = file("p.txt", "12.5\r\n-3\r\nnot a number\r\n40\r\n");
    ASSERT_TRUE(count(text));
    EXPECT_EQ(m_count, 3);
    EXPECT_EQ(m_days, 0);

    TPerformanceFileWriter writer;
    writer.addClosedPositionTable({{TPerformanceFileWriter::closed(100, 5, 10, 20),
                                    TPerformanceFileWriter::closed(-50, 5, 30, 510.5)}});
    TSourceSpec performance;
    performance.kind = TSourceKind::PerformanceFile;
    performance.fileName = m_dir.filePath(QStringLiteral("system.perf"));
    ASSERT_TRUE(writer.writeContainer(performance.fileName));
    ASSERT_TRUE(count(performance));
    EXPECT_EQ(m_count, 2);
    EXPECT_DOUBLE_EQ(m_days, 500.5);
}

// A file of blank, space-only or non-numeric lines counts as empty: emptySource is set and the
// count becomes 0. A missing file is a different failure that names the positions file field.
TEST_F(PositionsPerTrialSourceCount, RefusalsAndAnEmptySourceComeBackAsFailures) {
    TSourceSpec empty;
    empty.kind = TSourceKind::TextFile;
    empty.fileName = file("blank.txt", "\r\n  \r\nx\r\n");
    EXPECT_FALSE(count(empty));
    EXPECT_EQ(m_failure.message, QStringLiteral("Data source positions list is empty"));
    EXPECT_TRUE(m_failure.emptySource);
    EXPECT_EQ(m_count, 0);

    TSourceSpec none;
    none.kind = TSourceKind::None;
    EXPECT_FALSE(count(none));
    EXPECT_EQ(m_failure.message, QStringLiteral("Data source positions list is empty"));

    TSourceSpec missing;
    missing.kind = TSourceKind::TextFile;
    missing.fileName = m_dir.filePath(QStringLiteral("gone.txt"));
    EXPECT_FALSE(count(missing));
    EXPECT_EQ(m_failure.message, QStringLiteral("Text File specified does not exist"));
    EXPECT_EQ(m_failure.field, TRunFailure::Field::PositionsFile);
    EXPECT_FALSE(m_failure.emptySource);

    TSourceSpec badModel;
    badModel.kind = TSourceKind::StaticModel;
    badModel.model = {0, 0, 100, 100};
    EXPECT_FALSE(count(badModel));
    EXPECT_EQ(m_failure.message,
              QStringLiteral("Sum of Winning and Losing Percentage cannot be greater than 100"));
}

}  // namespace
