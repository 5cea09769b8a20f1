/*
 * Tests TasFastFileLoader, which reads a key=value text, either plain or inside a compressed
 * container, into an index whose keys match without regard to case. The tests also cover
 * TCompressedStringListFile's header check and inflation, and TTempFileUtilities' temporary files.
 * Files come from writeBytes or TPerformanceFileWriter; results are read through getValue,
 * keyCount, valueCount and memoryUsage. The checks cover how lines are split and ended, the last
 * line of a cut text, field limits, container versions, damaged streams, inflation limits, index
 * sizing and which files are refused. After each container case, no temporary file may be left in
 * the folder.
 */
#include <sys/stat.h>

#include <QFileInfo>
#include <stdexcept>
#include <string>

#include "platformfiles/CompressedStringListFile.h"
#include "platformfiles/TempFileError.h"
#include "platformfiles/TempFileUtilities.h"
#include "platformfiles/asFastFileLoader.h"
#include "support/PerfFileFixture.h"
#include "support/PerformanceFileWriter.h"

namespace {

class FastFileLoaderTest : public PerfFileFixture {};

// Copies the value into a std::string for comparison and printing. The tests take an empty result
// to mean that the key is missing.
std::string value(const TasFastFileLoader& loader, std::string_view key) {
    return std::string(loader.getValue(key));
}

// The line C has no "=" but still counts as a key with an empty value. Only keyCount, 3 rather
// than 2, tells it apart from the missing D.
TEST_F(FastFileLoaderTest, SplitsLinesAtFirstEqualsAndMatchesKeysWithoutCase) {
    const TasFastFileLoader loader(
        writeBytes("plain.txt", std::string_view("A=1\r\nb=x=y\r\nC\r\n")));
    EXPECT_EQ(value(loader, "A"), "1");
    EXPECT_EQ(value(loader, "a"), "1");
    EXPECT_EQ(value(loader, "B"), "x=y");
    EXPECT_EQ(value(loader, "b"), "x=y");
    EXPECT_EQ(value(loader, "C"), "");
    EXPECT_EQ(value(loader, "D"), "");
    EXPECT_EQ(loader.keyCount(), 3);  // C is present with an empty value
}

// CR, LF, CR LF and NUL each end a line, and empty lines add nothing. A repeated key, in any case,
// keeps its first value, and a line that starts with "=" adds no key.
TEST_F(FastFileLoaderTest, LineEndsBlanksAndRepeatedKeys) {
    struct Case {
        const char* name;
        std::string text;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"CR LF", "K=v\r\nL= w \r\n"s},
        {"LF", "K=v\nL= w \n"s},
        {"CR", "K=v\rL= w \r"s},
        {"NUL", "K=v\0L= w \0"s},
        {"mixed and empty lines", "\r\n\n\0K=v\r\r\n\nL= w \n\0"s},
        {"first occurrence wins", "K=v\nk=second\nL= w \nK=third\n"s},
        {"line without key adds nothing", "=orphan\nK=v\n=\nL= w \n"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TasFastFileLoader loader(writeBytes("lines.txt", c.text));
        EXPECT_EQ(value(loader, "K"), "v");
        EXPECT_EQ(value(loader, "L"), " w ");  // blanks belong to the value
        EXPECT_EQ(loader.keyCount(), 2);
    }
}

// A plain file is whole, so its last line counts even without a line end. A cut container's last
// line may itself be cut, so it must be dropped.
TEST_F(FastFileLoaderTest, LastLineWithoutLineEndCountsOnlyInAWholeText) {
    // Stored (level 0) so that the cut below falls inside the last line of the text.
    const std::string text = "K=v\r\nTotal=12345";
    const QByteArray container = TPerformanceFileWriter::container(text, 1012, 0);
    // indexOf gives -1 when nothing is found, which makes cut 7. Requiring more than 8 also rules
    // out a match at the very start, so the line is known to lie past the header.
    const qsizetype cut = container.indexOf("Total=12") + 8;
    ASSERT_GT(cut, 8);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* total;  // the value stored for Total
        int keys;
    };
    const Case cases[] = {
        {"plain file", QByteArray::fromStdString(text), "12345", 2},
        {"plain file, last line without =", "K=v\nTotal", "", 2},
        {"plain file, last line without key", "K=v\n=12345", "", 1},
        {"whole container", container, "12345", 2},
        {"compressed container", TPerformanceFileWriter::container(text), "12345", 2},
        {"truncated container", container.left(cut), "", 1},  // never the cut value 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TasFastFileLoader loader(writeBytes("last.perf", c.bytes));
        EXPECT_EQ(value(loader, "K"), "v");
        EXPECT_EQ(value(loader, "Total"), c.total);
        EXPECT_EQ(loader.keyCount(), c.keys);
    }
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
}

// Blanks before "=" stay in the key, so "A" is missing and "A " holds 1.
TEST_F(FastFileLoaderTest, BlanksBelongToTheKey) {
    const TasFastFileLoader loader(writeBytes("blanks.txt", std::string_view("A =1\n")));
    EXPECT_EQ(value(loader, "A"), "");
    EXPECT_EQ(value(loader, "A "), "1");
}

// Only three values are stored. The repeated "0" and "1" are shared, and "8" belongs to d, which
// repeats D, so it is never kept.
TEST_F(FastFileLoaderTest, SharesZeroAndOneAndKeepsNoValueOfRepeatedKeys) {
    const TasFastFileLoader loader(
        writeBytes("pool.txt", std::string_view("A=0\nB=1\nC=0\nD=7\nd=8\nE=1\n")));
    EXPECT_EQ(value(loader, "C"), "0");
    EXPECT_EQ(value(loader, "E"), "1");
    EXPECT_EQ(value(loader, "D"), "7");
    EXPECT_EQ(loader.valueCount(), 3);  // "0", "1" and "7"
}

// Lengths vary with i % 37 and i % 53, so each read boundary lands at a different place inside a
// line. Keys are looked up as "key" in lower case, which also checks case folding.
TEST_F(FastFileLoaderTest, LinesAcrossReadBoundariesAreWhole) {
    // Lines of varying length so that several lines, a CR LF pair and an "=" straddle the
    // 2 MB read boundaries.
    std::string text;
    int lines = 0;
    while (text.size() < 5 * static_cast<std::size_t>(TasFastFileLoader::kReadSize)) {
        text += "Key" + std::to_string(lines) + std::string(lines % 37, '_') + "=" +
                std::string(lines % 53, 'v') + std::to_string(lines) + "\r\n";
        ++lines;
    }
    const TasFastFileLoader loader(writeBytes("big.txt", text));
    ASSERT_EQ(loader.keyCount(), lines);
    for (int i = 0; i < lines; ++i) {
        const std::string key = "key" + std::to_string(i) + std::string(i % 37, '_');
        ASSERT_EQ(value(loader, key), std::string(i % 53, 'v') + std::to_string(i)) << key;
    }
}

// A key one character past kMaxFieldLength drops its whole line. The 5,000-character value is cut
// to kMaxFieldLength, and the 1,024-character key is kept and found in upper case, so 2 keys
// remain.
TEST_F(FastFileLoaderTest, OverlongKeysDropTheirLineAndOverlongValuesAreCut) {
    const std::string longKey(TasFastFileLoader::kMaxFieldLength + 1, 'k');
    const std::string longValue(5000, 'v');
    const std::string text =
        longKey + "=1\nA=" + longValue + "\n" + std::string(1024, 'm') + "=2\n";
    const TasFastFileLoader loader(writeBytes("long.txt", text));
    EXPECT_EQ(loader.keyCount(), 2);
    EXPECT_EQ(value(loader, "A"), std::string(TasFastFileLoader::kMaxFieldLength, 'v'));
    EXPECT_EQ(value(loader, std::string(1024, 'M')), "2");
}

// A missing file does not fail the constructor. It leaves no index, and getValue then throws
// logic_error.
TEST_F(FastFileLoaderTest, MissingFileGivesNoIndexAndLookupsThrow) {
    const TasFastFileLoader loader(path("nothing-here"));
    EXPECT_FALSE(loader.hasKeyIndex());
    EXPECT_THROW(loader.getValue("A"), std::logic_error);
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
}

TEST_F(FastFileLoaderTest, ContainerVersionsUpTo1012AreInflated) {
    // Stored (level 0) so that the raw bytes hold the text's lines as well.
    const std::string text = "A=1\r\nB=2\r\n";
    struct Case {
        std::int32_t version;
        bool inflated;
    };
    // Every version up to 1012 is inflated, even 0 and -7. 1013 and above are read as plain text,
    // whose key count depends on header bytes and is not checked.
    for (const Case c :
         {Case{1012, true}, Case{0, true}, Case{-7, true}, Case{1013, false}, Case{70000, false}}) {
        SCOPED_TRACE(c.version);
        const TasFastFileLoader loader(
            writeBytes("c.perf", TPerformanceFileWriter::container(text, c.version, 0)));
        EXPECT_EQ(value(loader, "B"), "2");
        // Read as plain text the first line begins with the header bytes, so A is not a key.
        EXPECT_EQ(value(loader, "A"), c.inflated ? "1" : "");
        if (c.inflated) {
            EXPECT_EQ(loader.keyCount(), 2);
        }
    }
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
}

// The 13-byte prefix is enough and 12 bytes are not. Changing the first byte to 'c' fails the
// check, so it is compared exactly, and a missing file fails without throwing.
TEST_F(FastFileLoaderTest, HeaderCheck) {
    const QByteArray good = TPerformanceFileWriter::container("A=1\n", 1012);
    TCompressedStringListFile::Header header;
    EXPECT_TRUE(
        TCompressedStringListFile::isCompressedStringListFile(writeBytes("good", good), header));
    QByteArray lower = good;
    lower[0] = 'c';
    EXPECT_FALSE(
        TCompressedStringListFile::isCompressedStringListFile(writeBytes("lower", lower), header));
    EXPECT_FALSE(TCompressedStringListFile::isCompressedStringListFile(
        writeBytes("short", good.left(12)), header));
    EXPECT_TRUE(TCompressedStringListFile::isCompressedStringListFile(
        writeBytes("exact", good.left(13)), header));
    EXPECT_FALSE(TCompressedStringListFile::isCompressedStringListFile(path("missing"), header));
}

// i * 7919 % 10007 gives each line a distinct value: Line0 is 0 and Line1 is 7919.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Line" + std::to_string(i) + "=" + std::to_string(i * 7919 % 10007) + "\r\n";
    return text;
}

// A container cut in half, one with 64 bytes flipped in the middle, and the first 19 bytes only.
// Each must keep the lines inflated before the damage and lose the last line, Line19999.
TEST_F(FastFileLoaderTest, DamagedContainersKeepWhatWasInflatedBeforeTheDamage) {
    const int count = 20000;
    const QByteArray whole = TPerformanceFileWriter::container(numberedLines(count));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray damaged = whole;
    for (qsizetype i = whole.size() / 2; i < whole.size() / 2 + 64; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    const Case cases[] = {
        {"truncated", whole.left(whole.size() / 2)},
        {"damaged", damaged},
        {"stream only begun", whole.left(19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TasFastFileLoader loader(writeBytes("damaged.perf", c.bytes));
        EXPECT_LT(loader.keyCount(), count);
        // Only the longer cases are sure to contain keys, so only they must yield Line0 and Line1.
        if (c.bytes.size() > 19) {
            EXPECT_GT(loader.keyCount(), 0);
            EXPECT_EQ(value(loader, "Line0"), "0");
            EXPECT_EQ(value(loader, "Line1"), "7919");
        }
        EXPECT_EQ(value(loader, "Line" + std::to_string(count - 1)), "");
    }
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
}

// Lines after the end of the compressed stream must not become keys, so B is missing and only A
// counts.
TEST_F(FastFileLoaderTest, BytesAfterTheStreamAreIgnored) {
    QByteArray bytes = TPerformanceFileWriter::container("A=1\r\n");
    bytes += "\r\nB=2\r\n";
    const TasFastFileLoader loader(writeBytes("tail.perf", bytes));
    EXPECT_EQ(value(loader, "A"), "1");
    EXPECT_EQ(loader.keyCount(), 1);
}

// A limit of 1000 on 1 MiB of x gives exactly 1000 bytes, marked as not whole. A limit equal to 1
// << 20 marks the text whole.
TEST_F(FastFileLoaderTest, InflationStopsAtTheLimitAndKeepsWhatCameOut) {
    const QString file =
        writeBytes("bomb.perf", TPerformanceFileWriter::container(std::string(1 << 20, 'x')));
    const QString temp = path("inflated");
    std::unique_ptr<QFile> out;
    qint64 size = -1;
    bool whole = true;
    ASSERT_TRUE(
        TCompressedStringListFile::decompressToTempFile(file, temp, out, size, 1000, &whole));
    EXPECT_EQ(size, 1000);
    EXPECT_EQ(out->readAll(), QByteArray(1000, 'x'));
    EXPECT_FALSE(whole);  // the text was cut: its last line is not to be trusted
    ASSERT_TRUE(
        TCompressedStringListFile::decompressToTempFile(file, temp, out, size, 1 << 20, &whole));
    EXPECT_EQ(size, 1 << 20);
    EXPECT_TRUE(whole);  // a limit that the stream just fits cuts nothing

    // A 100-byte file gets a limit of 1 GiB, and a 4 MiB file gets 1000 times its size.
    EXPECT_EQ(TCompressedStringListFile::inflationLimit(100), qint64(1) << 30);
    EXPECT_EQ(TCompressedStringListFile::inflationLimit(qint64(4) << 20), (qint64(4) << 20) * 1000);
}

// Plain text must be rejected before the temporary file is opened, so size is 0 and no file
// exists.
TEST_F(FastFileLoaderTest, NotAContainerCreatesNoTemporaryFile) {
    const QString temp = path("never");
    std::unique_ptr<QFile> out;
    qint64 size = -1;
    EXPECT_FALSE(TCompressedStringListFile::decompressToTempFile(
        writeBytes("p", std::string_view("A=1\n")), temp, out, size));
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(FastFileLoaderTest, FailuresRaiseAndLeaveNoTemporaryFile) {
    // A folder exists but cannot be opened as a file.
    EXPECT_THROW(TasFastFileLoader loader(path("tmp")), std::runtime_error);
    EXPECT_TRUE(leftoverTempFiles().isEmpty());

    // Without a usable temporary folder a container cannot be inflated; plain text still loads.
    const QString container = writeBytes("c.perf", TPerformanceFileWriter::container("A=1\n"));
    const QString plain = writeBytes("p.txt", std::string_view("A=1\n"));
    // Without a usable temporary folder, a container must throw. The message starts with the 19
    // characters "Cannot create file ", while plain text still loads, since it needs no temporary
    // file.
    setenv("TMPDIR", path("no-such-folder").toLocal8Bit().constData(), 1);
    try {
        TasFastFileLoader loader(container);
        ADD_FAILURE() << "a container without a temporary file loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(std::string(e.what()).substr(0, 19).c_str(), "Cannot create file ");
    }
    const TasFastFileLoader loader(plain);
    EXPECT_EQ(value(loader, "A"), "1");
}

// Two calls must give distinct names of files that already exist in the fixture's temporary
// folder, with a fixed prefix, a timestamp and a counter. The first name ends in _01.
TEST_F(FastFileLoaderTest, TemporaryFileNamesAreStampedCountedAndClaimed) {
    QString first, second;
    ASSERT_TRUE(TTempFileUtilities::createTempFileName(first));
    ASSERT_TRUE(TTempFileUtilities::createTempFileName(second));
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(QFileInfo(first).canonicalPath(), QFileInfo(tempFolder()).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("Corvantis_tmp_")));
    EXPECT_EQ(QFileInfo(first).fileName().size(),
              QStringLiteral("Corvantis_tmp_yymmdd_hhnnss_01").size());
    EXPECT_TRUE(first.endsWith(QStringLiteral("_01")));
}

}  // namespace

namespace {

class FastFileLoaderBoundsTest : public PerfFileFixture {};

std::string repeated(std::string_view line, std::size_t times) {
    std::string text;
    text.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += line;
    return text;
}

std::string distinctKeys(std::size_t count) {
    std::string text;
    // Each line is a bare number without "=", so every line is a distinct short key with an empty
    // value.
    for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + "\n";
    return text;
}

// The index is sized ahead from the distinct keys of the first read, never from how many
// lines a short sample suggests: a text of one repeated line needs the smallest index, and no
// text gets more index ahead than it has bytes.
TEST_F(FastFileLoaderBoundsTest, IndexSizedFromDistinctKeysAndNeverBeyondTheText) {
    // slotCountFor sizes the index from a sample. Repeated keys must get no more slots than a 1
    // GiB text alone would get. Short distinct keys may get at most one slot per 16 bytes of text.
    // 20,000 real keys in a sample of a tenth of the text must get at least 20,000 * 10 * 5 / 4 =
    // 250,000 slots.
    constexpr qint64 kGiB = qint64(1) << 30;
    const std::string oneKey = repeated("a\n", 50000);
    const std::string twoKeys = repeated("a=1\nB=2\n", 20000);
    const std::string shortKeys = distinctKeys(100000);
    std::string realLines;
    for (int i = 0; i < 20000; ++i)
        realLines += "ClosedPositionsTableItem_0_ClosedPositionsListItem_" + std::to_string(i) +
                     "_Position_PosProfit=@12.5\r\n";
    struct Case {
        const char* name;
        std::string_view sample;
        qint64 textSize;
        int atMost;
        int atLeast;
    };
    const Case cases[] = {
        {"one repeated key", oneKey, kGiB, TasFastFileLoader::slotCountFor(kGiB), 0},
        {"two alternating keys", twoKeys, kGiB, TasFastFileLoader::slotCountFor(kGiB), 0},
        {"short distinct keys", shortKeys, kGiB, int(kGiB / 16), 0},
        // A real file's keys stay sized ahead, a quarter of the slots to spare.
        {"a real file's lines", realLines, qint64(realLines.size()) * 10,
         int(realLines.size()) * 10 / 16, 20000 * 10 * 5 / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int slots = TasFastFileLoader::slotCountFor(c.textSize, c.sample);
        EXPECT_LE(slots, c.atMost);
        EXPECT_GE(slots, c.atLeast);
    }
}

// A container of one line repeated (the 522 KB file inflates to 512 MiB and used to
// take 5.9 GB) keeps a store of a few kilobytes; so does one of two alternating lines.
TEST_F(FastFileLoaderBoundsTest, ContainersOfRepeatedLinesKeepASmallStore) {
    for (const std::string_view line : {std::string_view("a\n"), std::string_view("a=1\nb=x\n")}) {
        SCOPED_TRACE(std::string(line));
        // About 16 MiB of repeated lines inflate to a text of that size, but the index may hold at
        // most two keys and use under 1 MiB.
        const std::string text = repeated(line, (std::size_t(16) << 20) / line.size());
        const QString file =
            writeBytes("repeated.perf", TPerformanceFileWriter::container(text, 1012, 1));
        const TasFastFileLoader loader(file);
        EXPECT_EQ(loader.textSize(), qint64(text.size()));
        EXPECT_LE(loader.keyCount(), 2);
        EXPECT_LT(loader.memoryUsage(), std::size_t(1) << 20);
        // "a\n" makes a key a with an empty value; the two-line pattern gives A the value 1.
        EXPECT_EQ(value(loader, "A"), line.size() == 2 ? "" : "1");
    }
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
}

// The inflated text lives in a file without a name: nothing is left to find in the temporary
// folder, whatever ends the process, and the file is gone when it is closed.
TEST_F(FastFileLoaderBoundsTest, TemporaryFileHasNoNameWhileItIsOpen) {
    // The file must be writable and readable while leaving no entry in the temporary folder.
    QFile temp;
    QString error;
    ASSERT_TRUE(TTempFileUtilities::openUnnamedTempFile(temp, error)) << error.toStdString();
    EXPECT_EQ(temp.write(QByteArray(1 << 16, 'x')), 1 << 16);
    ASSERT_TRUE(temp.flush());
    EXPECT_TRUE(leftoverTempFiles().isEmpty());
    EXPECT_TRUE(temp.seek(0));
    EXPECT_EQ(temp.read(4), QByteArray("xxxx"));

    setenv("TMPDIR", path("no-such-folder").toLocal8Bit().constData(), 1);
    QFile none;
    // With TMPDIR pointing at a missing folder, the error must name that folder.
    EXPECT_FALSE(TTempFileUtilities::openUnnamedTempFile(none, error));
    EXPECT_TRUE(error.contains(QStringLiteral("no-such-folder"))) << error.toStdString();
}

// A write that fails while inflating (a full temporary folder: /dev/full here) fails the
// read instead of handing on a text cut short.
TEST_F(FastFileLoaderBoundsTest, AFailedWriteWhileInflatingFailsTheRead) {
    const QString file = writeBytes(
        "c.perf", TPerformanceFileWriter::container(repeated("Key=Value\n", 100000), 1012, 1));
    // Writing to /dev/full fails with no space left, which stands in for a full folder.
    // decompressInto must then throw TTempFileError.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    qint64 size = 0;
    EXPECT_THROW(TCompressedStringListFile::decompressInto(file, full, size), TTempFileError);
}

// Devices, pipes and folders are refused before anything is read: /dev/zero and
// /dev/urandom used to be read for ever.
TEST_F(FastFileLoaderBoundsTest, OnlyRegularFilesAreRead) {
    // A FIFO opened for reading would block until a writer appears, and the devices never end.
    // Each name must be refused with a runtime_error whose message names it.
    const QString fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& name :
         {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), fifo, tempFolder()}) {
        SCOPED_TRACE(name.toStdString());
        try {
            TasFastFileLoader loader(name);
            ADD_FAILURE() << "a file that is not regular was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name.toStdString()), std::string::npos);
        }
    }
}

}  // namespace
