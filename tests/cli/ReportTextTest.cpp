// What varsolo-cli prints for a sweep and a run where "," separates decimals: the intervals
// keep their bounds apart and every figure follows the separator.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "RunReport.h"
#include "SweepReport.h"
#include "support/SweepPoints.h"

namespace {

// Where "," separates decimals, interval bounds are joined by ";" instead of ",", so "[0,00;
// 3,70]" still reads as two numbers.
TEST(ReportText, SweepTableInBothNotations) {
    // The static coin flip with no ruin in 100 trials: the interval's upper bound is 3.70 %.
    TSweepOutcome sweep;
    sweep.ok = true;
    sweep.param = QStringLiteral("Trials");
    sweep.seed = 11;
    // Fractions print as percentages with two decimals: 0.037 becomes 3.70 and 0.625 becomes
    // 62.50. best = 0 puts the "*" on this only row.
    sweep.points = {sweepPoint(100, 20, -0.004, 1.5, 2.25, {0, 0, 0.037}, {0.625, 0.5, 0.75}, 8)};
    sweep.best = 0;
    const struct {
        QChar separator;
        const char* row;
    } cases[] = {
        {QLatin1Char('.'),
         "100              20.00                     0.00             1.50                      "
         "2.25          0.00 [0.00, 3.70]         62.50 [50.00, 75.00]                8.00     *"},
        {QLatin1Char(','),
         "100              20,00                     0,00             1,50                      "
         "2,25          0,00 [0,00; 3,70]         62,50 [50,00; 75,00]                8,00     *"},
    };
    // The expected row includes its column padding, so the widths are checked as well as the
    // figures.
    for (const auto& c : cases) {
        std::ostringstream out;
        TSweepReport::writeTable(sweep, c.separator, out);
        EXPECT_EQ(out.str(),
                  "Sweep of Trials, seed 11\n\nValue  Median profit $  5th percentile profit $  "
                  "Median max DD %  95th percentile max DD %  P(ruin) % [95 % interval]  "
                  "P(profit) % [95 % interval]  Return to drawdown  Best\n" +
                      std::string(c.row) +
                      "\n\nReturn to drawdown: median terminal profit / median max drawdown $; "
                      "* marks the highest.\n");
    }
}

// The figures are chosen to show decimals: 1000.5 prints as 1000.50 or 1000,50, and 1 stopped of 4
// trials prints as 25.00% or 25,00%.
TEST(ReportText, RunSummaryFollowsTheSeparator) {
    TRunOutcome o;
    o.status = TRunOutcome::Status::Done;
    o.seed = 5;
    o.trials = 4;
    o.positionsPerTrial = 3;
    o.startingCapital = 1000.5;
    o.minimumCapital = 0;
    o.stoppedAtMinimum = 1;
    o.resampling = TResampling::Blocks;
    o.blockLength = 2.5;
    // Every column's lowest value is −0.001, which rounds to zero at two decimals; the row check
    // below demands it shows with no minus sign.
    for (MyDoubleList& column : o.columns) column = {-0.001, 0.25, 1.5, 2};
    const struct {
        QChar separator;
        std::vector<const char*> lines;
    } cases[] = {
        {QLatin1Char('.'),
         {"Trials: 4   Positions per trial: 3   Starting capital $: 1000.50   Minimum capital $: "
          "0.00",
          "Stopped at minimum capital: 1 of 4 trials (25.00%)",
          "Resampling: Blocks, mean block length 2.50"}},
        {QLatin1Char(','),
         {"Trials: 4   Positions per trial: 3   Starting capital $: 1000,50   Minimum capital $: "
          "0,00",
          "Stopped at minimum capital: 1 of 4 trials (25,00%)",
          "Resampling: Blocks, mean block length 2,50"}},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        TRunReport::writeSummary(o, c.separator, out);
        const std::string text = out.str();
        // Each expected line must appear whole, with a newline on each side, so a match cannot
        // cover only part of a line.
        for (const char* line : c.lines)
            EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n"
                                                                                     << text;
        // The Terminal equity row is cut out from just after its leading newline up to the next
        // newline.
        const std::size_t row = text.find("\nTerminal equity $");
        ASSERT_NE(row, std::string::npos) << text;
        const std::string line = text.substr(row + 1, text.find('\n', row + 1) - row - 1);
        // No "-0.00" for the lowest percentile; the separator in every figure.
        EXPECT_EQ(line.find("-0"), std::string::npos) << line;
        // The other notation's separator must not occur anywhere in the row.
        EXPECT_EQ(line.find(c.separator == QLatin1Char(',') ? '.' : ','), std::string::npos)
            << line;
    }
}

}  // namespace
