/*
 * Tests the run report's two outputs: the fixed-width text summary and the JSON document. The JSON
 * side is checked in three layers. First, TJsonWriter's number formatting and string escaping on
 * their own. Then the separators the writer places in nested objects and arrays. Last, a whole
 * report, which is parsed back with QJsonDocument and compared with TRunStatistics::summarize on
 * the same outcome. The json() helper wraps writeJson in an in-memory TOutputTarget, which has to
 * be opened before anything is written and finished afterwards.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <sstream>

#include "JsonWriter.h"
#include "OutputTarget.h"
#include "RunReport.h"
#include "common/ProgramVersion.h"
#include "engine/RunStatistics.h"
#include "settings/KeyValueText.h"

namespace {

// Values with twelve integer digits and a sign are the widest a column can meet; the row must
// still keep at least one space between neighbouring columns.
TEST(RunReport, SummaryColumnsStaySeparatedForLongValues) {
    TRunOutcome o;
    o.status = TRunOutcome::Status::Done;
    o.trials = 2;
    o.startingCapital = 2e10;
    // Every result column gets the same two values, so the row under test holds them whichever
    // column it reads.
    for (MyDoubleList& column : o.columns) column = {-123456789012.25, 98765432109.5};
    std::ostringstream out;
    // The decimal separator is passed explicitly as '.', so the expected text does not depend on
    // the machine's locale.
    TRunReport::writeSummary(o, QLatin1Char('.'), out);
    const std::string text = out.str();
    const std::size_t row = text.find("Terminal equity $");
    ASSERT_NE(row, std::string::npos);
    // Cuts the row at its newline; if there were none, find returns npos and the oversized length
    // makes substr take the rest of the text.
    const std::string line = text.substr(row, text.find('\n', row) - row);
    // With two trials the seven columns split as three on the lower value and four on the higher
    // one, and each value is printed with two decimals, so 98765432109.5 shows as 98765432109.50.
    EXPECT_EQ(line,
              "Terminal equity $  -123456789012.25 -123456789012.25 -123456789012.25"
              " 98765432109.50 98765432109.50 98765432109.50 98765432109.50");
}

TEST(RunReport, JsonNumbersAreShortestRoundTripAndStringsEscaped) {
    // Each value must print as the shortest text that parses back to the same double. So 0.1 + 0.2
    // needs 17 digits and 1/3 needs 16, large and subnormal magnitudes use exponent form, and -0.0
    // prints as plain "0". Infinities and NaN become null because JSON has no text for them.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {250000, "250000"},
        {-12.5, "-12.5"},
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
        {0.0, "0"},
        {-0.0, "0"},
        {inf, "null"},
        {-inf, "null"},
        {std::nan(""), "null"},
    };
    // Streaming c.value names the failing input in the test's message.
    for (const auto& c : numbers) EXPECT_EQ(TJsonWriter::formatNumber(c.value), c.text) << c.value;

    const struct {
        QString text;
        const char* json;
    } strings[] = {
        {"Run 1/2 3:4:5", R"("Run 1/2 3:4:5")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"tab\there\r\n", R"("tab\there\r\n")"},
        {QString(QChar(1)), R"("\u0001")"},
        {QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "\"\xc3\xa9t\xc3\xa9\""},
    };
    for (const auto& c : strings) EXPECT_EQ(TJsonWriter::escape(c.text), c.json) << c.json;
}

// Top-level object members are separated by ",\n" and wrapped in newlines, while nested arrays and
// objects stay on one line with bare commas. An empty numberArray prints as "[]", value(1.0)
// prints as "1", and value(3LL) prints as the integer 3.
TEST(RunReport, JsonWriterPlacesSeparatorsInNestedValues) {
    std::ostringstream out;
    // An empty path with a stream makes the target write into out, which is what the expected
    // string below is compared against.
    TOutputTarget target(QString(), out);
    ASSERT_TRUE(target.open());
    TJsonWriter json(target);
    const double values[] = {1, 2.5};
    json.beginObject();
    json.key("a");
    json.numberArray(values, 2);
    json.key("b");
    json.beginArray();
    json.beginArray();
    json.value(1.0);
    json.value(2.0);
    json.endArray();
    json.numberArray(values, 0);
    json.endArray();
    json.key("c");
    json.beginObject();
    json.key("d");
    json.value(QString("x"));
    json.key("e");
    json.value(3LL);
    json.endObject();
    json.endObject();
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(out.str(), "{\n\"a\":[1,2.5],\n\"b\":[[1,2],[]],\n\"c\":{\"d\":\"x\",\"e\":3}\n}\n");
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions returning
// void.
std::string json(const TRunOutcome& o, const TKeyValueText& settings) {
    std::ostringstream out;
    TOutputTarget target(QString(), out);
    EXPECT_TRUE(target.open());
    TRunReport::writeJson(o, settings, target);
    EXPECT_TRUE(target.finish());
    return out.str();
}

// Compares the JSON estimate with the statistics' own estimate. An absent bound has to appear as
// an explicit JSON null, because a missing key reads as undefined and isNull() is false for
// undefined.
void expectEstimate(const QJsonValue& actual, const TEstimate& expected, const char* what) {
    const QJsonObject o = actual.toObject();
    // Exact equality holds only because numbers are written in shortest round-trip form, which
    // parses back to the identical double.
    EXPECT_EQ(o["value"].toDouble(), expected.value) << what;
    const auto bound = [&](const char* name, const std::optional<double>& b) {
        if (b)
            EXPECT_EQ(o[name].toDouble(), *b) << what << ' ' << name;
        else
            EXPECT_TRUE(o[name].isNull()) << what << ' ' << name;
    };
    bound("low", expected.low);
    bound("high", expected.high);
}

TEST(RunReport, JsonAddsSeedSettingsVersionSummaryBandsAndOriginalOrder) {
    // Two trials: every percentile interval is absent, the median drawdown is 0 (no ratio).
    TRunOutcome o;
    o.status = TRunOutcome::Status::Done;
    o.seed = -7;
    o.trials = 2;
    o.startingCapital = 100;
    o.minimumCapital = 50;
    o.stoppedAtMinimum = 0;
    // 0.1 + 0.2 + 100 is a double whose exact value needs many digits, so the EXPECT_EQ at the p =
    // 50 entry also checks round-trip formatting inside the full report.
    o.column(TResultColumn::TerminalEquity) = {60, 0.1 + 0.2 + 100};
    o.column(TResultColumn::TerminalProfit) = {-40, 0.1 + 0.2};
    o.column(TResultColumn::MaxDrawdownPct) = {15, 50};
    // Two rows of five values, one per band percentile listed in the bands object.
    o.bands = TEquityBands{2, {{100, 100, 100, 100, 100}, {50, 50, 80.5, 110, 110}}};
    TOriginalOrderReplay replay;
    // The replay's last value is -inf, which must come out as null (worstEquity below) and must
    // never print as "inf".
    replay.values = {130, 30, 20, 15.5, 3, 1, -std::numeric_limits<double>::infinity()};
    replay.percentileRank = {100, 100, 50, 50, 0, 100, 50};
    o.originalOrder = replay;
    // Settings are appended in this order, and the report must keep that order and the raw text
    // values.
    TKeyValueText settings;
    settings.append("Trades", "3");
    settings.append("Trials", "2");
    settings.append("Options_EquityBands_Enabled", "T");

    const std::string text = json(o, settings);
    // No non-finite value may leak into the text; each has to be written as null.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    // Settings in the setting file's order, values as the file holds them.
    EXPECT_NE(
        text.find(R"("settings":{"Trades":"3","Trials":"2","Options_EquityBands_Enabled":"T"})"),
        std::string::npos)
        << text;
    QJsonParseError error;
    const QJsonObject doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc["version"].toString(), TProgramVersion::Text);
    EXPECT_EQ(doc["seed"].toInt(), -7);

    const QJsonObject summary = doc["summary"].toObject();
    EXPECT_EQ(summary["percentiles"].toArray(), QJsonArray({1, 5, 10, 25, 50, 75, 90, 95, 99}));
    // The expected figures come from the same statistics code, so this loop checks the
    // serialisation; the hand-computed checks below pin a few of the numbers.
    const TRunSummary expected = TRunStatistics::summarize(o);
    const QJsonArray equity = summary["terminalEquity"].toArray();
    ASSERT_EQ(equity.size(), 9);
    for (qsizetype i = 0; i < 9; ++i) {
        EXPECT_EQ(equity[i]["p"].toDouble(), TRunSummary::Percentiles[std::size_t(i)]);
        expectEstimate(equity[i], expected.percentiles[0][std::size_t(i)], "terminalEquity");
    }
    // By hand, n = 2: p = 1 has only the upper bound x(1); p = 50 has none; the value is the
    // element at floor(p / 100 x 2).
    EXPECT_TRUE(equity[0]["low"].isNull());
    // Sorted terminal equities are {60, 100.3...}; the p = 1 upper bound is x(1), the smaller
    // value 60.
    EXPECT_EQ(equity[0]["high"].toDouble(), 60);
    EXPECT_TRUE(equity[4]["low"].isNull());
    EXPECT_TRUE(equity[4]["high"].isNull());
    // equity[4] is p = 50, so floor(50 / 100 x 2) = 1 selects the larger equity; equity[3] is p =
    // 25, so floor(0.5) = 0 selects 60.
    EXPECT_EQ(equity[4]["value"].toDouble(), 0.1 + 0.2 + 100);
    EXPECT_EQ(equity[3]["value"].toDouble(), 60);
    // The key count includes returnToDrawdown even though it is null, so it has to be written
    // explicitly as null rather than left out.
    EXPECT_EQ(summary.keys().size(), 1 + 7 + 2);
    EXPECT_TRUE(summary["returnToDrawdown"].isNull());

    const QJsonObject probabilities = summary["probabilities"].toObject();
    expectEstimate(probabilities["ruin"], expected.ruin, "ruin");
    expectEstimate(probabilities["profit"], expected.profit, "profit");
    EXPECT_EQ(probabilities["ruin"]["value"].toDouble(), 0);
    // Profits are -40 and 0.3; one of the two is above zero, which gives 0.5.
    EXPECT_EQ(probabilities["profit"]["value"].toDouble(), 0.5);
    const QJsonArray drawdowns = probabilities["maxDrawdownPctAtLeast"].toArray();
    ASSERT_EQ(drawdowns.size(), 5);
    for (qsizetype i = 0; i < 5; ++i) {
        // The thresholds run 10, 20, 30, 40, 50.
        EXPECT_EQ(drawdowns[i]["x"].toDouble(), 10.0 * double(i + 1));
        expectEstimate(drawdowns[i], expected.maxDrawdownPctAtLeast[std::size_t(i)], "drawdown");
    }
    // Both drawdowns, 15 and 50, are at least 10, so the share is 1.
    EXPECT_EQ(drawdowns[0]["value"].toDouble(), 1);
    EXPECT_EQ(drawdowns[4]["value"].toDouble(), 0.5);  // the 50 % drawdown counts as at least 50

    const QJsonObject bands = doc["bands"].toObject();
    EXPECT_EQ(bands["trials"].toInt(), 2);
    EXPECT_EQ(bands["percentiles"].toArray(), QJsonArray({5, 25, 50, 75, 95}));
    EXPECT_EQ(bands["values"].toArray(), QJsonArray({QJsonArray({100, 100, 100, 100, 100}),
                                                     QJsonArray({50, 50, 80.5, 110, 110})}));

    const QJsonObject original = doc["originalOrder"].toObject();
    // The replay's first value is terminal equity and its fourth, 15.5, is the maximum drawdown
    // percentage.
    EXPECT_EQ(original["terminalEquity"].toDouble(), 130);
    EXPECT_EQ(original["maxDrawdownPct"].toDouble(), 15.5);
    EXPECT_TRUE(original["worstEquity"].isNull());
    const QJsonObject ranks = original["percentileRank"].toObject();
    // One rank per replay value, seven in all.
    EXPECT_EQ(ranks.keys().size(), 7);
    EXPECT_EQ(ranks["maxDrawdown"].toDouble(), 50);
    EXPECT_EQ(ranks["longestWinRun"].toDouble(), 0);

    // With both optionals empty, the keys must still be present as explicit null, since isNull()
    // is false for a missing key.
    o.bands.reset();
    o.originalOrder.reset();
    const QJsonObject without =
        QJsonDocument::fromJson(QByteArray::fromStdString(json(o, settings))).object();
    EXPECT_TRUE(without["bands"].isNull());
    EXPECT_TRUE(without["originalOrder"].isNull());
}

}  // namespace
