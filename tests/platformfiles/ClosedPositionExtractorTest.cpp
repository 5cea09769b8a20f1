#include <QFileInfo>
#include <string>

#include "platformfiles/ClosedPositionExtractor.h"
#include "support/PerfFileFixture.h"
#include "support/PerformanceFileWriter.h"

namespace {

constexpr auto closed = &TPerformanceFileWriter::closed;

class ClosedPositionExtractorTest : public PerfFileFixture {
  protected:
    bool extract(const QString& file) {
        positions = {123.0};  // the extraction must start from an empty list
        return TClosedPositionExtractor::extractClosedPositions(file, positions, days);
    }

    MyDoubleList positions;
    double days = -42;
};

TEST_F(ClosedPositionExtractorTest, NetProfitsBySlotLastPositionFirst) {
    TPerformanceFileWriter writer;
    writer.addClosedPositionTable({
        {closed(100, 5, 10.5, 11), closed(-50, 5, 12, 13), closed(30, 0, 14, 15)},
        {},
        {closed(7, 1, 16, 17), closed(8, 0.5, 20, 22.25)},
    });
    // Current positions add table slots of their own, which stay empty.
    writer.addDescription("CurrentPositionCount=4\nCurrentPositionItem_3_Position_Symbol=CL");
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "container" : "plain");
        const QString file = path(compressed ? "system.perf" : "system.txt");
        ASSERT_TRUE(compressed ? writer.writeContainer(file) : writer.writePlain(file));
        ASSERT_TRUE(extract(file));
        EXPECT_EQ(positions, (MyDoubleList{30, -55, 95, 7.5, 6}));
        EXPECT_DOUBLE_EQ(days, 11.75);
    }
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
}

TEST_F(ClosedPositionExtractorTest, FilesWithoutClosedPositionsGiveAnEmptyList) {
    const char* texts[] = {
        "SystemName=Idle\r\n",
        "ClosedPositionsTableCount=1\r\nClosedPositionsTableItem_0_ClosedPositionsListCount=0\r\n",
        "\x89PNG\r\n\x1a\n\x01\x02 not a performance file at all",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(extract(writeBytes("empty.perf", std::string_view(text))));
        EXPECT_TRUE(positions.empty());
        EXPECT_EQ(days, 0);
    }
}

TEST_F(ClosedPositionExtractorTest, FailuresLeaveTheListEmptyAndTheDaysAlone) {
    const QString damagedCount =
        writeBytes("count.perf", std::string_view("ClosedPositionsTableCount=2000000000\n"));
    const QString overflow = writeBytes(
        "overflow.perf",
        std::string_view(
            "ClosedPositionsTableCount=1\nClosedPositionsTableItem_0_ClosedPositionsListCount=1\n"
            "ClosedPositionsTableItem_0_ClosedPositionsListItem_0_Position_PosProfit=@1e999\n"));
    const QString negative = writeBytes("negative.perf", std::string_view("MarginCount=-1\n"));
    for (const QString& file :
         {path("missing.perf"), path("tmp"), damagedCount, overflow, negative}) {
        SCOPED_TRACE(file.toStdString());
        days = -42;
        EXPECT_FALSE(extract(file));
        EXPECT_TRUE(positions.empty());
        EXPECT_EQ(days, -42);
    }
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
}

TEST_F(ClosedPositionExtractorTest, ShippedSamplesAreUsableSources) {
    for (const char* name :
         {"/samples/trend-system.perf", "/samples/trend-system-compressed.perf"}) {
        SCOPED_TRACE(name);
        const QString file = QStringLiteral(VARSOLO_SOURCE_DIR) + QLatin1String(name);
        ASSERT_TRUE(QFileInfo::exists(file));
        ASSERT_TRUE(extract(file));
        EXPECT_GE(positions.size(), 200u);
        EXPECT_GT(days, 300);
        double sum = 0;
        int winners = 0;
        for (const double p : positions) {
            sum += p;
            winners += p > 0;
        }
        EXPECT_GT(sum, 0);  // a profitable system, with losers among its positions
        EXPECT_LT(winners, static_cast<int>(positions.size()));
    }
}

}  // namespace
