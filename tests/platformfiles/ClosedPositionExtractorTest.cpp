/*
 * Tests TClosedPositionExtractor::extractClosedPositions. It reads a performance file, either
 * plain text or a compressed container, into a list of net profits, one for each closed position,
 * and a day count. Test files are built with TPerformanceFileWriter or from raw bytes in the
 * fixture's folder. The tests check the order of positions across table slots, files with nothing
 * to extract, failures that must leave the list empty and the day count alone, limits on claimed
 * list counts, and the failure reason given when the temporary folder cannot be used.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <csignal>
#include <string>
#include <vector>

#include "platformfiles/ClosedPositionExtractor.h"
#include "support/PerfFileFixture.h"
#include "support/PerformanceFileWriter.h"

namespace {

// Shortens the writer's closed-position builder. Its second argument is taken off the first:
// closed(100, 5, ...) gives a net 95.
constexpr auto closed = &TPerformanceFileWriter::closed;

class ClosedPositionExtractorTest : public PerfFileFixture {
  protected:
    bool extract(const QString& file) {
        positions = {123.0};  // the extraction must start from an empty list
        return TClosedPositionExtractor::extractClosedPositions(file, positions, days);
    }

    MyDoubleList positions;
    // The day count starts at -42, so a test can tell whether a call wrote it at all.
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
    // The same text, written both plainly and as a container, must give the same result.
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "container" : "plain");
        const QString file = path(compressed ? "system.perf" : "system.txt");
        ASSERT_TRUE(compressed ? writer.writeContainer(file) : writer.writePlain(file));
        ASSERT_TRUE(extract(file));
        // Slots are taken in order and each slot last position first, and the empty slot adds
        // nothing. So slot 0 gives 30, -55 and 95, and slot 2 gives 8 - 0.5 = 7.5 and 7 - 1 = 6.
        // The 11.75 days match the span from the earliest value, 10.5, to the latest, 22.25.
        EXPECT_EQ(positions, (MyDoubleList{30, -55, 95, 7.5, 6}));
        EXPECT_DOUBLE_EQ(days, 11.75);
    }
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
}

// Each of these texts must succeed with an empty list and 0 days: a text without the table keys, a
// table whose only list is empty, and bytes that are no performance file.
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

// A missing file, a folder, a table count of two billion, a profit beyond the range of a double
// and a negative count must each fail. The list, which extract seeded with 123, must end up empty,
// and the days must stay at -42.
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
        // The day count is reset for each file, so that a write from an earlier file cannot hide
        // one from this file.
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
        // The samples are looked up under the source folder that the build defines.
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
        // At least 200 positions over more than 300 days, with a positive sum and at least one
        // loser, shows that the samples are read as real trading records.
        EXPECT_GT(sum, 0);  // a profitable system, with losers among its positions
        EXPECT_LT(winners, static_cast<int>(positions.size()));
    }
}

}  // namespace

namespace {

class ExtractorBoundsTest : public PerfFileFixture {
  protected:
    bool extract(const QString& file) {
        // This overload also fills a Failure with a reason and whether the temporary file was to
        // blame.
        return TClosedPositionExtractor::extractClosedPositions(file, positions, days, failure);
    }
    MyDoubleList positions;
    double days = 0;
    TClosedPositionExtractor::Failure failure;
};

// Pads a text with count lines k0, k1 and so on, none of them an item key, so that a large claimed
// count is backed by as many keys.
std::string fillerKeys(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += 'k';
        text += std::to_string(i);
        text += '\n';
    }
    return text;
}

// A list count that the keys allow but whose items have no keys of their own used to cost
// some 370 bytes an item: now the items' memory is charged against the text as well. Items
// written with only a few keys each still load.
TEST_F(ExtractorBoundsTest, ListCountsAreChargedWithTheMemoryOfTheirItems) {
    // The 400,000 filler keys back the claimed count, but the claim must still fail, with a reason
    // that names the count key. 3,000 items with one profit key each must load.
    const std::string claim400k =
        "ClosedPositionsTableCount=1\n"
        "ClosedPositionsTableItem_0_ClosedPositionsListCount=400000\n" +
        fillerKeys(400000);
    std::string sparse =
        "ClosedPositionsTableCount=1\nClosedPositionsTableItem_0_ClosedPositionsListCount=3000\n";
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        sparse += "ClosedPositionsTableItem_0_ClosedPositionsListItem_";
        sparse += n;
        sparse += "_Position_PosProfit=@";
        sparse += n;
        sparse += '\n';
    }
    struct Case {
        const char* name;
        const std::string& text;
        bool ok;
        std::size_t count;
    };
    for (const Case& c : {Case{"400,000 items over filler keys", claim400k, false, 0},
                          Case{"items of one key each", sparse, true, 3000}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(extract(writeBytes("f.perf", c.text)), c.ok) << failure.reason.toStdString();
        EXPECT_EQ(positions.size(), c.count);
        // Neither case is the temporary folder's fault.
        EXPECT_FALSE(failure.temporaryFile);
        if (!c.ok) {
            EXPECT_TRUE(failure.reason.contains(QStringLiteral("ClosedPositionsListCount")));
        }
    }
}

// A temporary folder that is missing or full is named as the cause; the performance file
// is not blamed. The full folder is a file size limit in a child process, as a 1 MB folder
// would be: the read fails instead of giving the positions inflated before the folder filled.
TEST_F(ExtractorBoundsTest, AnUnusableTemporaryFolderIsTheReasonGiven) {
    TPerformanceFileWriter writer;
    std::vector<TPerformanceFileWriter::ClosedPosition> slot;
    for (int i = 0; i < 2400; ++i) slot.push_back(closed(i, 0, 0, 0));
    writer.addClosedPositionTable({slot});
    // A container at version 1012 and level 1 holding 2,400 positions, large enough that inflating
    // it writes well past 64 KB.
    const QString container =
        writeBytes("c.perf", TPerformanceFileWriter::container(writer.text(), 1012, 1));

    // The file first reads in full in this process, so a failure in the child can only come from
    // the size limit.
    ASSERT_TRUE(extract(container));
    ASSERT_EQ(positions.size(), 2400u);

    // The limit is set only in a forked child, so the test process can still write files. SIGXFSZ
    // is ignored so that a write past 64 KB returns an error instead of ending the child. _exit
    // reports the outcome without running the parent's copied exit handlers.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool ok = extract(container);
        _exit(ok ? 1 : failure.temporaryFile ? 0 : 2);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the read succeeded, 2: the file was blamed";

    // Pointing TMPDIR at a folder that does not exist must fail the read, blame the temporary file
    // and name the folder.
    setenv("TMPDIR", path("no-such-folder").toLocal8Bit().constData(), 1);
    EXPECT_FALSE(extract(container));
    EXPECT_TRUE(failure.temporaryFile);
    EXPECT_TRUE(failure.reason.contains(QStringLiteral("no-such-folder")));
}

}  // namespace
