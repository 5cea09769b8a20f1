// The sweep's table as the command line prints it, the window shows it and its copy and CSV
// file hold it: one set of columns, golden texts in both notations.
#include <gtest/gtest.h>

#include "settings/SweepReportText.h"
#include "support/SweepPoints.h"

namespace {

using Form = TSweepReportText::Form;

// Two points: the first with a negative zero, an absent bound and no ratio; the second best.
TSweepOutcome handMade() {
    TSweepOutcome s;
    s.ok = true;
    s.param = QStringLiteral("Trials");
    s.seed = -7;
    s.points = {sweepPoint(100, 0, -0.001, 12.5, 100.0 / 3, {0, 0, 0.037},
                           {0.5, std::nullopt, 0.75}, std::nullopt),
                sweepPoint(200, 1234.5, -250.25, 8.0625, 20, {0.0625, 0.03125, 0.125},
                           {0.5, 0.25, 0.75}, 4.25)};
    s.best = 1;
    return s;
}

TEST(SweepReportText, CommandLineTableInBothNotations) {
    const struct {
        QChar separator;
        const char* text;
    } cases[] = {
        {QLatin1Char('.'),
         "Sweep of Trials, seed -7\n"
         "\n"
         "Value  Median profit $  5th percentile profit $  Median max DD %  95th percentile max DD "
         "%  P(ruin) % [95 % interval]  P(profit) % [95 % interval]  Return to drawdown  Best\n"
         "100               0.00                     0.00            12.50                     "
         "33.33          0.00 [0.00, 3.70]             50.00 [-, 75.00]                   -\n"
         "200            1234.50                  -250.25             8.06                     "
         "20.00         6.25 [3.12, 12.50]         50.00 [25.00, 75.00]                4.25     *\n"
         "\n"
         "Return to drawdown: median terminal profit / median max drawdown $; * marks the "
         "highest.\n"},
        {QLatin1Char(','),
         "Sweep of Trials, seed -7\n"
         "\n"
         "Value  Median profit $  5th percentile profit $  Median max DD %  95th percentile max DD "
         "%  P(ruin) % [95 % interval]  P(profit) % [95 % interval]  Return to drawdown  Best\n"
         "100               0,00                     0,00            12,50                     "
         "33,33          0,00 [0,00; 3,70]             50,00 [-; 75,00]                   -\n"
         "200            1234,50                  -250,25             8,06                     "
         "20,00         6,25 [3,12; 12,50]         50,00 [25,00; 75,00]                4,25     *\n"
         "\n"
         "Return to drawdown: median terminal profit / median max drawdown $; * marks the "
         "highest.\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSweepReportText::plainText(handMade(), c.separator).toStdString(), c.text)
            << QString(c.separator).toStdString();

    TSweepOutcome none = handMade();
    none.best.reset();
    EXPECT_TRUE(TSweepReportText::plainText(none, QLatin1Char('.'))
                    .endsWith("drawdown $; no point has one.\n"));
}

TEST(SweepReportText, EveryFormHasTheSameColumns) {
    const TSweepOutcome s = handMade();
    const QList<QStringList> cli = TSweepReportText::rows(s, Form::CommandLine, QLatin1Char(','));
    const QList<QStringList> page = TSweepReportText::rows(s, Form::Page, QLatin1Char(','));
    const QList<QStringList> copy = TSweepReportText::rows(s, Form::Copy, QLatin1Char(','));
    const QList<QStringList> csv = TSweepReportText::rows(s, Form::Csv, QLatin1Char(','));
    ASSERT_EQ(page.size(), 3);
    // The page is the command line's table without its best column.
    for (qsizetype r = 0; r < page.size(); ++r)
        EXPECT_EQ(page[r], cli[r].mid(0, cli[r].size() - 1)) << r;
    // Copy and CSV split each interval into columns of its own.
    EXPECT_EQ(copy[0],
              (QStringList{"Trials", "Median profit $", "5th percentile profit $",
                           "Median max DD %", "95th percentile max DD %", "P(ruin) %",
                           "P(ruin) low %", "P(ruin) high %", "P(profit) %", "P(profit) low %",
                           "P(profit) high %", "Return to drawdown", "Best"}));
    EXPECT_EQ(csv[0], copy[0]);
    EXPECT_EQ(copy[2], (QStringList{"200", "1234,50", "-250,25", "8,06", "20,00", "6,25", "3,12",
                                    "12,50", "50,00", "25,00", "75,00", "4,25", "best"}));
    EXPECT_EQ(copy[1][2], "0,00");
    EXPECT_EQ(copy[1][9], "-");

    // The CSV keeps every digit with "." whatever the separator, absent figures empty.
    EXPECT_EQ(TSweepReportText::csv(s).split('\n')[2],
              "200,1234.5,-250.25,8.0625,20,6.25,3.125,12.5,50,25,75,4.25,best");
    EXPECT_EQ(csv[1][2], "-0.001");
    EXPECT_EQ(csv[1][9], "");
    EXPECT_EQ(csv[1][11], "");

    // A sweep of the sizing models names them in its first column; captions with a comma are
    // quoted in the CSV.
    TSweepOutcome models = s;
    models.param = QStringLiteral("model");
    models.points[0].value = QStringLiteral("Fixed Amt w/ Trail");
    models.points[0].number.reset();
    models.points[1].value = QStringLiteral("Fixed, 2");
    models.points[1].number.reset();
    EXPECT_EQ(TSweepReportText::rows(models, Form::Page, QLatin1Char('.'))[0][0], "Sizing model");
    EXPECT_TRUE(TSweepReportText::plainText(models, QLatin1Char('.')).contains("\n\nValue "));
    const QStringList lines = TSweepReportText::csv(models).split('\n');
    EXPECT_TRUE(lines[1].startsWith("Fixed Amt w/ Trail,0,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("\"Fixed, 2\",1234.5,")) << lines[2].toStdString();
    EXPECT_EQ(TSweepReportText::tabText(models, QLatin1Char(',')).split('\n')[2].split('\t'),
              TSweepReportText::rows(models, Form::Copy, QLatin1Char(','))[2]);
}

}  // namespace
