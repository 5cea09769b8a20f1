/*
 * Checks the three renderings of a finished run's summary: plainText, figuresText and csv.
 * plainText starts with a seed and trials line, then a percentile table, probabilities, the
 * return-to-drawdown ratio, resampling mode, dependence diagnostics and the original-order replay.
 * figuresText is the same body without the seed line, in a chosen decimal separator. csv keeps
 * exact shortest values and leaves absent ones empty. Each test starts from a HandMade run, then
 * adds a return-to-drawdown ratio, an original-order replay and block resampling with diagnostics,
 * checking the text after each change.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "settings/RunSummaryText.h"

namespace {

// Column indices into the per-result arrays of the summary and of the original-order replay.
constexpr std::size_t kEquity = std::size_t(TResultColumn::TerminalEquity);
constexpr std::size_t kWinRun = std::size_t(TResultColumn::LongestWinRun);

// A hand-made run: every figure set so that each kind of cell (decimals, absent bounds, a
// negative zero, percentages) shows up somewhere.
struct HandMade {
    TRunOutcome outcome;
    TRunSummary summary;
    HandMade() {
        outcome.status = TRunOutcome::Status::Done;
        outcome.seed = -42;
        outcome.trials = 3;
        // Row 0 is the 1 % percentile, row 8 the 99 % one and row 4 the median; a std::nullopt
        // bound prints "-" on screen and an empty CSV cell.
        summary.percentiles[kEquity][0] = {9875.5, std::nullopt, 10000.25};
        // -0.001 rounds to "0.00" on screen, never "-0.00", but stays -0.001 in the CSV.
        summary.percentiles[kEquity][8] = {-0.001, -123456.789, std::nullopt};
        summary.percentiles[kWinRun][4] = {3, 2, 5};
        // Probabilities are fractions: 0.25 shows as "25.00" and 0.0456 as "4.56" in percent.
        summary.ruin = {0.25, 0.0456, 0.5};
        summary.profit = {1, std::nullopt, 1};
        // Index 4 of the drawdown thresholds is the "at least 50 %" row; indices 0 to 3 stay zero
        // and show 10 % to 40 %.
        summary.maxDrawdownPctAtLeast[4] = {0.125, 0.01, 0.5};
    }
};

// Because the texts end with a line break, the last element is always an empty string.
std::vector<std::string> lines(const QString& text) {
    std::vector<std::string> all;
    for (const QString& line : text.split(QLatin1Char('\n'))) all.push_back(line.toStdString());
    return all;
}

// Returns -1 when the line is absent, so the header index below becomes 0 and the following
// ASSERT_GT fails.
std::ptrdiff_t indexOf(const std::vector<std::string>& all, const std::string& line) {
    const auto at = std::find(all.begin(), all.end(), line);
    return at == all.end() ? -1 : at - all.begin();
}

// Diagnostics of a short list: autocorrelation outside its band, no losses to test runs with.
TDependence dependent() {
    TDependence d;
    d.lag1Autocorrelation = -0.375;
    d.band = 0.98;
    d.runs = 1;
    d.blockLength = 2.5;
    d.looksDependent = true;
    return d;
}

TEST(RunSummaryText, PlainTextShowsEveryFigureAlignedWithAbsentBoundsAsDash) {
    HandMade run;
    const QString text = TRunSummaryText::plainText(run.outcome, run.summary);
    const std::vector<std::string> all = lines(text);
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(all[0], "Seed: -42   Trials: 3");

    // Percentile table: label on a column's first row only, the column's decimals, "-" for an
    // absent bound, no "-0.00"; every row as wide as the header, columns right-aligned, a blank
    // line between results.
    const std::size_t header =
        std::size_t(indexOf(all, "Percentiles with 95 % confidence intervals") + 1);
    ASSERT_GT(header, 0u);
    ASSERT_GT(all.size(), header + 70);
    EXPECT_EQ(all[header], "Result             Percentile    Value         Low      High");
    EXPECT_EQ(all[header + 1], "Terminal equity $          1%  9875.50           -  10000.25");
    EXPECT_EQ(all[header + 2], "                           5%     0.00           -         -");
    EXPECT_EQ(all[header + 9], "                          99%     0.00  -123456.79         -");
    EXPECT_EQ(all[header + 11], "Terminal profit $          1%     0.00           -         -");
    EXPECT_EQ(all[header + 41], "Longest win run            1%        0           -         -");
    EXPECT_EQ(all[header + 45], "                          50%        3           2         5");
    EXPECT_EQ(all[header + 61], "Worst equity $             1%     0.00           -         -");
    // Every tenth line is the blank separator; all others must match the header's width, which
    // keeps the right-aligned columns lined up.
    for (std::size_t i = 1; i <= 70; ++i) {
        const std::string& row = all[header + i];
        if (i % 10 == 0)
            EXPECT_EQ(row, "") << i;
        else
            EXPECT_EQ(row.size(), all[header].size()) << row;
    }

    // Probabilities in percent, two decimals; the ratio; a source without an order.
    EXPECT_TRUE(
        text.contains("\nProbabilities with 95 % confidence intervals, percent of trials\n"
                      "                                            Value   Low    High\n"
                      "Ruin (stopped at the minimum capital)       25.00  4.56   50.00\n"
                      "Profit (ended above the starting capital)  100.00     -  100.00\n"
                      "Max drawdown at least 10 %                   0.00     -       -\n"))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains("\nMax drawdown at least 50 %                  12.50  1.00   50.00\n"));
    EXPECT_TRUE(text.contains(
        "\nReturn to drawdown (median terminal profit / median max drawdown $): -\n"));
    EXPECT_TRUE(
        text.endsWith("drawdown $): -\n\nResampling: Replacement\n\n"
                      "Dependence: none, the data source has no order of its own\n\n"
                      "Original order: none, the data source has no order of its own\n"))
        << text.toStdString();

    // With an order, its row and ranks; the ratio with two decimals; a regional separator.
    run.summary.returnToDrawdown = 1.0 / 3.0;
    TOriginalOrderReplay replay;
    replay.values[kEquity] = 12345.678;
    // Percentile ranks print with two decimals, 66.666666 giving "66,67". The unset profit entries
    // of the replay show 0,00.
    replay.percentileRank[kEquity] = 66.666666;
    replay.values[kWinRun] = 4;
    replay.percentileRank[kWinRun] = 100;
    run.outcome.originalOrder = replay;
    const QString comma = TRunSummaryText::figuresText(run.outcome, run.summary, QLatin1Char(','));
    EXPECT_FALSE(comma.contains("Seed"));
    EXPECT_TRUE(comma.startsWith("Percentiles with 95 % confidence intervals\n"));
    EXPECT_TRUE(comma.contains("Terminal equity $          1%  9875,50           -  10000,25"));
    EXPECT_TRUE(
        comma.contains("\nReturn to drawdown (median terminal profit / median max "
                       "drawdown $): 0,33\n"));
    EXPECT_TRUE(
        comma.contains("\nOriginal order: the source's positions once in their own order\n"
                       "Result                Value  Percentile rank\n"
                       "Terminal equity $  12345,68            66,67\n"
                       "Terminal profit $      0,00             0,00\n"))
        << comma.toStdString();
    EXPECT_TRUE(comma.contains("\nLongest win run           4           100,00\n"));

    // The mode with the block length used, and the diagnostics with the hint.
    run.outcome.resampling = TResampling::Blocks;
    // The used block length prints with two decimals (3.256 gives 3.26). Diagnostics use four
    // decimals for autocorrelation, band and p, two for the others, and a whole number for runs.
    run.outcome.blockLength = 3.256;
    run.outcome.dependence = dependent();
    run.outcome.dependence->expectedRuns = 4;
    run.outcome.dependence->z = -1.8257;
    run.outcome.dependence->p = 0.06789;
    EXPECT_TRUE(TRunSummaryText::plainText(run.outcome, run.summary)
                    .contains("\n\nResampling: Blocks, mean block length 3.26\n\n"
                              "Dependence of the positions in their own order\n"
                              "Lag-1 autocorrelation    -0.3750\n"
                              "Band (1.96 / sqrt(n))     0.9800\n"
                              "Runs of wins and losses        1\n"
                              "Expected runs               4.00\n"
                              "Z                          -1.83\n"
                              "p (two-sided)             0.0679\n"
                              "Automatic block length      2.50\n"
                              "Trades look dependent: consider block resampling\n\n"
                              "Original order: the source's"))
        << TRunSummaryText::plainText(run.outcome, run.summary).toStdString();
}

TEST(RunSummaryText, CsvHoldsExactValuesWithAbsentOnesEmpty) {
    HandMade run;
    std::vector<std::string> rows = lines(TRunSummaryText::csv(run.outcome, run.summary));
    // 101 text lines plus the empty string after the final line break.
    ASSERT_EQ(rows.size(), 102u);  // the last line break ends the text
    const auto slice = [&](std::size_t from, std::size_t count) {
        return std::vector<std::string>(rows.begin() + std::ptrdiff_t(from),
                                        rows.begin() + std::ptrdiff_t(from + count));
    };
    using Lines = std::vector<std::string>;
    // An absent return-to-drawdown ratio leaves its value cell empty rather than writing "-".
    EXPECT_EQ(slice(0, 5),
              Lines({"Figure,Value", "Seed,-42", "Trials,3", "Return to drawdown,", ""}));
    EXPECT_EQ(rows[5], "Result,Percentile,Value,Low,High");
    EXPECT_EQ(rows[6], "Terminal equity $,1,9875.5,,10000.25");
    EXPECT_EQ(rows[14], "Terminal equity $,99,-0.001,-123456.789,");
    EXPECT_EQ(rows[15], "Terminal profit $,1,0,,");
    EXPECT_EQ(rows[69], "");
    EXPECT_EQ(slice(70, 9),
              Lines({"Probability,Value,Low,High", "Ruin,0.25,0.0456,0.5", "Profit,1,,1",
                     "Max drawdown at least 10 %,0,,", "Max drawdown at least 20 %,0,,",
                     "Max drawdown at least 30 %,0,,", "Max drawdown at least 40 %,0,,",
                     "Max drawdown at least 50 %,0.125,0.01,0.5", ""}));
    // Without a replay the original-order rows are still written, with both cells empty.
    EXPECT_EQ(slice(79, 3), Lines({"Original order,Value,Percentile rank", "Terminal equity $,,",
                                   "Terminal profit $,,"}));
    EXPECT_EQ(
        slice(87, 15),
        Lines({"", "Resampling,Value", "Mode,Replacement", "Block length,", "", "Dependence,Value",
               "Lag-1 autocorrelation,", "Band (1.96 / sqrt(n)),", "Runs of wins and losses,",
               "Expected runs,", "Z,", "p (two-sided),", "Automatic block length,", "Hint,", ""}));

    run.summary.returnToDrawdown = 1.0 / 3.0;
    TOriginalOrderReplay replay;
    replay.values[kEquity] = 12345.678;
    replay.percentileRank[kEquity] = 50;
    run.outcome.originalOrder = replay;
    rows = lines(TRunSummaryText::csv(run.outcome, run.summary));
    // The CSV keeps the shortest exact form of 1/3 instead of the two screen decimals.
    EXPECT_EQ(rows[3], "Return to drawdown,0.3333333333333333");
    EXPECT_EQ(slice(80, 2), Lines({"Terminal equity $,12345.678,50", "Terminal profit $,0,0"}));

    run.outcome.resampling = TResampling::Blocks;
    run.outcome.blockLength = 3.25;
    run.outcome.dependence = dependent();
    rows = lines(TRunSummaryText::csv(run.outcome, run.summary));
    // The diagnostics that dependent() leaves unset (expected runs, z, p) stay empty. The hint row
    // holds the advice text because looksDependent is true.
    EXPECT_EQ(slice(89, 12), Lines({"Mode,Blocks", "Block length,3.25", "", "Dependence,Value",
                                    "Lag-1 autocorrelation,-0.375", "Band (1.96 / sqrt(n)),0.98",
                                    "Runs of wins and losses,1", "Expected runs,", "Z,",
                                    "p (two-sided),", "Automatic block length,2.5",
                                    "Hint,Trades look dependent: consider block resampling"}));
}

}  // namespace
