// varsolo-cli estimate: the printed lines, the days from the source or --days, and its exits.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "EstimateCommand.h"
#include "common/DecimalSeparator.h"
#include "common/NumberConversion.h"
#include "support/CliRun.h"
#include "support/PerformanceFileWriter.h"

namespace {

// Only estimate is registered, so other command names are unknown to these tests.
const TCliCommand kCommands[] = {
    {"estimate", &TEstimateCommand::execute, TEstimateCommand::Usage},
};

// runCli is given this one-entry table.
TCliResult cli(const QStringList& args) { return runCli(kCommands, args); }

// "500.000" in the regional notation.
std::string days(const char* text) {
    // Every "." becomes the system separator, so "365.000" turns into "365,000" where ","
    // separates decimals.
    std::string s = text;
    for (char& c : s)
        if (c == '.') c = TDecimalSeparator::system().toLatin1();
    return s;
}

// Builds the four lines estimate prints, each ended by "\n"; N/A entries are passed in as text.
std::string lines(qint64 positions, const std::string& daysShown, const char* perYear,
                  const char* forDuration) {
    return "positions: " + std::to_string(positions) + "\ndays: " + daysShown +
           "\nper year: " + perYear + "\nfor duration: " + forDuration + "\n";
}

// The working directory is switched to VARSOLO_SOURCE_DIR so that the relative sample and fixture
// paths resolve. TearDown puts the previous directory back even when a test fails.
class EstimateCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(VARSOLO_SOURCE_DIR)));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    const QString coin = QStringLiteral("samples/static-coin-flip.ini");

  private:
    QString m_previous;
};

// The count is always printed. A day count of zero or below leads to N/A for days and both
// estimates. The duration estimate also needs a duration above zero: with 100 a year, 10 days give
// 100 × 10 / 365 ≈ 2.7, shown as 3.
TEST_F(EstimateCommand, PrintsCountDaysAndEstimates) {
    struct Case {
        QStringList extra;
        std::string expected;
    };
    const std::string d365 = days("365.000");
    const Case cases[] = {
        // The static model: 100 positions and no days, so nothing to estimate.
        {{}, lines(100, "N/A", "N/A", "N/A")},
        {{"--duration", "2", "--unit", "year"}, lines(100, "N/A", "N/A", "N/A")},
        {{"--days", "365", "--duration", "2", "--unit", "year"}, lines(100, d365, "100", "200")},
        {{"--days", "365", "--duration", "6", "--unit", "month"}, lines(100, d365, "100", "49")},
        {{"--days", "365", "--duration", "10", "--unit", "DAY"}, lines(100, d365, "100", "3")},
        {{"--days", "365", "--duration", "0", "--unit", "day"}, lines(100, d365, "100", "N/A")},
        {{"--days", "0"}, lines(100, "N/A", "N/A", "N/A")},
        {{"--days", "-5", "--duration", "1", "--unit", "year"}, lines(100, "N/A", "N/A", "N/A")},
        // 250 positions over 500 days: 182.5 a year, which rounds to the even 182. The count
        // is the source's own, before the winners' cut.
        {{"--set", "DataSource_TextFile=T", "--set",
          "DataSource_TextFile_Filename=tests/cli/fixtures/250-positions.txt", "--set",
          "Preprocessing_CutBestWinner_Enabled=T", "--set", "Preprocessing_CutBestWinner_Rate=10",
          "--days", "500"},
         lines(250, days("500.000"), "182", "N/A")},
    };
    // Every case must succeed with status 0, exactly the expected lines and an empty stderr.
    for (const Case& c : cases) {
        const QStringList args = QStringList{"estimate", coin} + c.extra;
        SCOPED_TRACE(args.join(' ').toStdString());
        const TCliResult r = cli(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.expected);
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

TEST_F(EstimateCommand, DaysComeFromAPerformanceFileUnlessGiven) {
    QTemporaryDir dir;
    const QString perf = dir.filePath("system.perf");
    TPerformanceFileWriter writer;
    writer.addClosedPositionTable({{TPerformanceFileWriter::closed(100, 5, 10, 11),
                                    TPerformanceFileWriter::closed(-50, 5, 12, 13),
                                    TPerformanceFileWriter::closed(30, 0, 14, 20.5)}});
    ASSERT_TRUE(writer.writeContainer(perf));
    const QStringList source = {"estimate", coin,
                                "--set",    "DataSource_PerformanceFile=T",
                                "--set",    "DataSource_PerformanceFile_Filename=" + perf};

    // Without --days, the days come from the performance file.
    TCliResult r = cli(source + QStringList{"--duration", "1", "--unit", "month"});
    ASSERT_EQ(r.code, 0) << r.err;
    // 3 positions over 10.5 days: 104.3 a year, 8.6 a month.
    EXPECT_EQ(r.out, lines(3, days("10.500"), "104", "9"));

    // --days overrides the file's own span: 3 positions over 365 days give 3 a year. No duration
    // is given, so that estimate is N/A.
    r = cli(source + QStringList{"--days", "365"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, lines(3, days("365.000"), "3", "N/A"));
}

// Option errors exit with 1 and a single line. Only a missing value adds the Usage line. Data
// source refusals exit with 2 and the program's message, and a missing file also names the
// setting. stdout must stay empty in every case.
TEST_F(EstimateCommand, BadOptionsAndRefusingSourcesEndWithTheirMessage) {
    struct Case {
        QStringList extra;
        int code;
        std::string err;
    };
    const Case cases[] = {
        {{"--days", "many"},
         1,
         "varsolo-cli estimate: --days needs a number of days, not \"many\"\n"},
        {{"--duration", "2"}, 1, "varsolo-cli estimate: --duration and --unit go together\n"},
        {{"--unit", "year"}, 1, "varsolo-cli estimate: --duration and --unit go together\n"},
        {{"--duration", "two", "--unit", "year"},
         1,
         "varsolo-cli estimate: --duration needs a number, not \"two\"\n"},
        {{"--duration", "2", "--unit", "week"},
         1,
         "varsolo-cli estimate: --unit takes year, month or day, not \"week\"\n"},
        {{"--days"},
         1,
         "varsolo-cli estimate: --days needs a value\nUsage: varsolo-cli estimate " +
             std::string(TEstimateCommand::Usage) + "\n"},
        // The data source refuses as it does for a run.
        {{"--set", "DataSource_TextFile=T", "--set",
          "DataSource_TextFile_Filename=tests/cli/fixtures/blank-positions.txt"},
         2,
         "Data source positions list is empty\n"},
        {{"--set", "DataSource_TextFile=T", "--set", "DataSource_TextFile_Filename=no/such.txt"},
         2,
         "Text File specified does not exist\n"
         "(setting DataSource_TextFile_Filename, now \"no/such.txt\")\n"},
        {{"--set", "DataSource_Static_Win=80", "--set", "DataSource_Static_Lose=30"},
         2,
         "Sum of Winning and Losing Percentage cannot be greater than 100\n"},
    };
    for (const Case& c : cases) {
        const QStringList args = QStringList{"estimate", coin} + c.extra;
        SCOPED_TRACE(args.join(' ').toStdString());
        const TCliResult r = cli(args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
