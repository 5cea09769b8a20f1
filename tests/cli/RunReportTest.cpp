#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "JsonWriter.h"
#include "OutputTarget.h"
#include "RunReport.h"

namespace {

TEST(RunReport, SummaryColumnsStaySeparatedForLongValues) {
    TRunOutcome o;
    o.status = TRunOutcome::Status::Done;
    o.trials = 2;
    o.startingCapital = 2e10;
    for (MyDoubleList& column : o.columns) column = {-123456789012.25, 98765432109.5};
    std::ostringstream out;
    TRunReport::writeSummary(o, QLatin1Char('.'), out);
    const std::string text = out.str();
    const std::size_t row = text.find("Terminal equity $");
    ASSERT_NE(row, std::string::npos);
    const std::string line = text.substr(row, text.find('\n', row) - row);
    EXPECT_EQ(line,
              "Terminal equity $  -123456789012.25 -123456789012.25 -123456789012.25"
              " 98765432109.50 98765432109.50 98765432109.50 98765432109.50");
}

TEST(RunReport, JsonNumbersAreShortestRoundTripAndStringsEscaped) {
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

TEST(RunReport, JsonWriterPlacesSeparatorsInNestedValues) {
    std::ostringstream out;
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

}  // namespace
