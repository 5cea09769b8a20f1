// The text layer every result page, copy, file and command-line table goes through, in the
// two notations users have: "." and "," for decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/ResultText.h"

namespace {

const double kNan = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();
const QChar kDot = QLatin1Char('.');
const QChar kComma = QLatin1Char(',');

TEST(ResultText, FiguresInBothNotationsWithOneTreatmentOfAbsentNonFiniteAndNegativeZero) {
    const struct {
        std::optional<double> value;
        int decimals;
        const char* dot;
        const char* comma;
        const char* file;  // shortest, for CSV
    } cases[] = {
        {1234.5, 2, "1234.50", "1234,50", "1234.5"},
        {-250.125, 1, "-250.1", "-250,1", "-250.125"},
        // Exact ties round to the even digit, as the command line has always printed them.
        {10000.125, 2, "10000.12", "10000,12", "10000.125"},
        {2.5, 0, "2", "2", "2.5"},
        {0.375, 2, "0.38", "0,38", "0.375"},
        {0.1 + 0.2, 4, "0.3000", "0,3000", "0.30000000000000004"},
        {-0.001, 2, "0.00", "0,00", "-0.001"},  // never "-0.00"
        {-0.0, 0, "0", "0", "0"},
        {-0.0004, 3, "0.000", "0,000", "-4e-04"},
        {1e21, 0, "1000000000000000000000", "1000000000000000000000", "1e+21"},
        {kNan, 2, "-", "-", ""},
        {kInf, 2, "-", "-", ""},
        {-kInf, 2, "-", "-", ""},
        {std::nullopt, 2, "-", "-", ""},
    };
    for (const auto& c : cases) {
        const std::string label = c.dot;
        EXPECT_EQ(TResultText::fixed(c.value, c.decimals, kDot), QLatin1String(c.dot)) << label;
        EXPECT_EQ(TResultText::fixed(c.value, c.decimals, kComma), QLatin1String(c.comma)) << label;
        EXPECT_EQ(TResultText::shortest(c.value), QLatin1String(c.file)) << label;
    }
}

TEST(ResultText, IntervalsSplitTheirBoundsSoThatACommaSeparatorStaysReadable) {
    const TEstimate ruin{0, 0, 0.037};
    const TEstimate open{0.5, std::nullopt, 0.75};
    const TEstimate drawdown{-0.0001, -12.5, 3.24};
    const struct {
        QChar separator;
        const char* ruin;
        const char* open;
        const char* drawdown;  // one decimal
    } cases[] = {
        {kDot, "0.00 [0.00, 3.70]", "50.00 [-, 75.00]", "0.0 [-12.5, 3.2]"},
        {kComma, "0,00 [0,00; 3,70]", "50,00 [-; 75,00]", "0,0 [-12,5; 3,2]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TResultText::percentWithInterval(ruin, c.separator), QLatin1String(c.ruin));
        EXPECT_EQ(TResultText::percentWithInterval(open, c.separator), QLatin1String(c.open));
        EXPECT_EQ(TResultText::withInterval(drawdown, 1, c.separator), QLatin1String(c.drawdown));
    }
}

TEST(ResultText, CsvFieldsAreQuotedWhereAReaderWouldSplitThem) {
    const struct {
        const char* field;
        const char* csv;
    } cases[] = {
        {"plain 12.5", "plain 12.5"},
        {"", ""},
        {"1,5", "\"1,5\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TResultText::csvField(QString::fromLatin1(c.field)), QLatin1String(c.csv))
            << c.csv;
    EXPECT_EQ(TResultText::csvRow({"a", "b,c", QString()}), QLatin1String("a,\"b,c\",\n"));
}

TEST(ResultText, AlignedRowsAndModeNames) {
    EXPECT_EQ(TResultText::aligned({{"Name", "Value"}, {}, {"Long name", "1,5"}, {"x"}}),
              QLatin1String("Name       Value\n"
                            "\n"
                            "Long name    1,5\n"
                            "x\n"));
    EXPECT_EQ(TResultText::resamplingName(TResampling::Replacement), "Replacement");
    EXPECT_EQ(TResultText::resamplingName(TResampling::Shuffle), "Shuffle");
    EXPECT_EQ(TResultText::resamplingName(TResampling::Blocks), "Blocks");
}

}  // namespace
