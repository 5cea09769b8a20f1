/*
 * Tests reading and writing the positions text file. Values are formatted to 15 significant digits
 * in the writer's notation and parsed with a chosen decimal separator. Lists are loaded across
 * every line end, a leading byte-order mark and a NUL that ends the text, and saved with CR LF
 * while the old file is kept if a write fails. Skipped lines are counted and a warning is given
 * when most are skipped. A replacement global operator new records the largest request while a
 * flag is set, so one test can bound the memory the loader reserves for its list. Fixture files
 * are read from the source tree.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <thread>

#include "platformfiles/PositionsTextFile.h"

// The largest single allocation made while counting is on: the reader sizes its list once, at
// its bound of the line count.
namespace {
// Set only around a single load call, so allocations made by the test itself are not counted.
bool countingAllocations = false;
std::size_t largestAllocation = 0;
}  // namespace

// Records the size while counting is on. A zero-byte request is sent to malloc as one byte so a
// usable pointer comes back, and a failed malloc throws bad_alloc as operator new must.
void* operator new(std::size_t bytes) {
    if (countingAllocations && bytes > largestAllocation) largestAllocation = bytes;
    if (void* p = std::malloc(bytes != 0 ? bytes : 1)) return p;
    throw std::bad_alloc();
}
// Both deletes free with free, matching the malloc in operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const QString FixtureDir = QStringLiteral(VARSOLO_SOURCE_DIR "/tests/platformfiles/fixtures/");

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll();
}

struct FormatCase {
    double value;
    char separator;
    const char* text;
};

TEST(PositionsTextFile, FormatsInTheWritersNotation) {
    const double inf = std::numeric_limits<double>::infinity();
    // Fixed notation is used up to 15 integer digits: 999999999999999 stays fixed, while 1E15 and
    // larger switch to E form. Small values stay fixed down to 0.0001. Exponents carry no plus
    // sign or leading zeros. Negative zero prints as "0", and 0.1+0.2 prints "0.3" after rounding
    // to 15 digits. The separator replaces the point in both forms.
    const FormatCase cases[] = {
        {1234.5, '.', "1234.5"},
        {0.00001234, '.', "1.234E-5"},
        {1e20, '.', "1E20"},
        {-0.5, '.', "-0.5"},
        {0.0, '.', "0"},
        {-0.0, '.', "0"},
        {0.1 + 0.2, '.', "0.3"},
        {1.0 / 3.0, '.', "0.333333333333333"},
        {2.0 / 3.0, '.', "0.666666666666667"},
        {1.5e20, '.', "1.5E20"},
        {-2.5e-7, '.', "-2.5E-7"},
        {1e15, '.', "1E15"},
        {999999999999999.0, '.', "999999999999999"},
        {9999999999999999.0, '.', "1E16"},
        {123456789012345678.0, '.', "1.23456789012346E17"},
        {0.0001, '.', "0.0001"},
        {-0.0001234, '.', "-0.0001234"},
        {0.00009999, '.', "9.999E-5"},
        {250, '.', "250"},
        {-17, '.', "-17"},
        {1e-300, '.', "1E-300"},
        {5e-324, '.', "4.94065645841247E-324"},
        // An exact half of the 15th digit goes away from zero.
        {614690185719786.5, '.', "614690185719787"},
        {-614690185719785.5, '.', "-614690185719786"},
        {999999999999999.5, '.', "1E15"},
        {0.1234567890123455, '.', "0.123456789012345"},  // just below the half as a double
        {inf, '.', "INF"},
        {-inf, '.', "-INF"},
        {std::nan(""), '.', "NAN"},
        {1234.5, ',', "1234,5"},
        {-2.5e-7, ',', "-2,5E-7"},
        {-0.0001234, ',', "-0,0001234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPositionsTextFile::formatValue(c.value, QChar(c.separator)),
                  QLatin1String(c.text))
            << "value " << c.value << " separator " << c.separator;
}

struct ParseCase {
    const char* text;
    char separator;
    bool ok;
    double value;
};

// Surrounding blanks and control characters such as \x01 are ignored. Sign, integer digits,
// fraction and exponent are each optional, but there must be a digit or separator. A bare "e" or
// "e-" at the end is dropped, and a lone separator reads as 0. Underflow reads as 0 with success,
// overflow fails, and INF, NAN, hex, grouping commas and the other separator are refused.
TEST(PositionsTextFile, ParsesTheReadersNotation) {
    const ParseCase cases[] = {
        {" -12.5 ", '.', true, -12.5},
        {"\t7\x01", '.', true, 7},
        {"1e3", '.', true, 1000},
        {"1E+3", '.', true, 1000},
        {"+7", '.', true, 7},
        {"-.5", '.', true, -0.5},
        {"5.", '.', true, 5},
        {"1.e2", '.', true, 100},
        {"+.5e-1", '.', true, 0.05},
        {"1,e2", ',', true, 100},
        {"007.50", '.', true, 7.5},
        {"2e", '.', true, 2},
        {"2e-", '.', true, 2},
        {".", '.', true, 0},
        {".e5", '.', true, 0},
        {"0.3", '.', true, 0.3},
        {"1e-400", '.', true, 0},
        {"0.000000000000000000000000001e-300", '.', true, 0},
        {"1e99999999999999999999999", '.', false, 0},
        {"1e-99999999999999999999999", '.', true, 0},
        {"1.7976931348623157e308", '.', true, 1.7976931348623157e308},
        {"12,5", '.', false, 0},
        {"12,5", ',', true, 12.5},
        {"-,5E1", ',', true, -5},
        {"12.5", ',', false, 0},
        {"abc", '.', false, 0},
        {"1 2", '.', false, 0},
        {"1.5$", '.', false, 0},
        {"E5", '.', false, 0},
        {"-", '.', false, 0},
        {"+", '.', false, 0},
        {"", '.', false, 0},
        {"   ", '.', false, 0},
        {"1e999", '.', false, 0},
        {"-1e999", '.', false, 0},
        {"INF", '.', false, 0},
        {"NAN", '.', false, 0},
        {"1,000", '.', false, 0},
        {"1..2", '.', false, 0},
        {"0x10", '.', false, 0},
        {"--1", '.', false, 0},
        {"1e5.5", '.', false, 0},
    };
    for (const auto& c : cases) {
        double value = -999;
        const bool ok =
            TPositionsTextFile::parseValue(QString::fromLatin1(c.text), QChar(c.separator), value);
        EXPECT_EQ(ok, c.ok) << "text \"" << c.text << "\" separator " << c.separator;
        // The value is only compared when both the expected and actual results succeed.
        if (ok && c.ok) {
            EXPECT_EQ(value, c.value) << "text \"" << c.text << "\"";
        }
    }
}

TEST(PositionsTextFile, EveryWrittenValueReadsBackWithin15Digits) {
    const double values[] = {1234.5,     -0.0001234, 1e-5,  3.14159265358979, -1e300, 42,
                             123456.789, 1e15,       7e-310};
    for (QChar sep : {QChar('.'), QChar(',')}) {
        for (double v : values) {
            double back = 0;
            ASSERT_TRUE(
                TPositionsTextFile::parseValue(TPositionsTextFile::formatValue(v, sep), sep, back))
                << v;
            // The tolerance scales with the value, one part in 1e14, so 15 written digits must
            // round-trip.
            EXPECT_NEAR(back, v, std::abs(v) * 1e-14) << v;
        }
    }
}

TEST(PositionsTextFile, WrittenDigitsAreTheValueRoundedTo15Digits) {
    // Random bit patterns over the whole double range, and cents like a trading system's.
    std::mt19937_64 rng(7);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        double v;
        if (i % 2 == 0) {
            const std::uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) continue;
        } else {
            v = double(std::int64_t(rng() % 2000000) - 1000000) / 100.0;
        }
        const QString text = TPositionsTextFile::formatValue(v, QChar('.'));
        double back = 0;
        ASSERT_TRUE(TPositionsTextFile::parseValue(text, QChar('.'), back)) << text.toStdString();
        // Distinct decimals of 15 digits are distinct doubles, so equal doubles mean equal digits.
        ASSERT_EQ(back, QString::number(v, 'g', 15).toDouble()) << text.toStdString();
        ++checked;
    }
    // Only patterns whose exponent bits are all ones are skipped, about 100000/2048, or roughly
    // 49. That leaves far more than 190000 checked.
    EXPECT_GT(checked, 190000);
}

TEST(PositionsTextFile, LoadSkipsUnreadableLinesAndKeepsOrder) {
    MyDoubleList list;
    ASSERT_TRUE(TPositionsTextFile::load(FixtureDir + "positions-mixed.txt", list, QChar('.')));
    const MyDoubleList expected = {-12.5, 12, 1000, 7, -0.5, 2, 0, 0};
    EXPECT_EQ(list, expected);

    // With a comma as separator "12,5" is the readable one and "-12.5", "-.5" are not.
    ASSERT_TRUE(TPositionsTextFile::load(FixtureDir + "positions-mixed.txt", list, QChar(',')));
    const MyDoubleList expectedComma = {12.5, 12, 1000, 7, 2, 0};
    EXPECT_EQ(list, expectedComma);
}

TEST(PositionsTextFile, LoadSplitsAtCrLfAndCrAndLfAndStopsAtNul) {
    MyDoubleList list;
    ASSERT_TRUE(TPositionsTextFile::load(FixtureDir + "positions-line-ends.txt", list, QChar('.')));
    const MyDoubleList expected = {1, 2, 3, 4, 5};
    EXPECT_EQ(list, expected);
}

TEST(PositionsTextFile, LoadReadsLinesAcrossBufferPiecesAlike) {
    // Files of some megabytes: lines run across every possible boundary of the reader's
    // pieces, with each kind of line end, and one line longer than any piece.
    QTemporaryDir dir;
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (const char* lineEnd : ends) {
        QByteArray text;
        MyDoubleList expected;
        for (int i = 0; i < 200000; ++i) {
            // Every seventh value is negative, and all end in .0, .25, .5 or .75.
            const double v = (i % 7 == 0 ? -1 : 1) * (i * 1.25 + 0.5);
            text += TPositionsTextFile::formatValue(v, QChar('.')).toLatin1();
            text += lineEnd;
            expected.push_back(v);
            if (i == 150000) {
                // A line of 1 MiB of spaces, the value, then 512 KiB of tabs, longer than any read
                // piece.
                text += QByteArray(1 << 20, ' ') + "-42.5" + QByteArray(1 << 19, '\t') + lineEnd;
                expected.push_back(-42.5);
            }
        }
        text += "7";  // no line end at the end
        expected.push_back(7);
        const QString path = dir.filePath("big.txt");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        MyDoubleList list;
        ASSERT_TRUE(TPositionsTextFile::load(path, list, QChar('.')));
        ASSERT_EQ(list.size(), expected.size()) << "line end " << int(lineEnd[0]);
        EXPECT_EQ(list, expected) << "line end " << int(lineEnd[0]);

        // A NUL far into the file ends the text there.
        text[text.indexOf(QByteArray(lineEnd) + "1000.5") + qsizetype(std::strlen(lineEnd))] = '\0';
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        ASSERT_TRUE(TPositionsTextFile::load(path, list, QChar('.')));
        EXPECT_EQ(list.size(), 800u);
    }
}

// A missing file and a folder both fail, and the earlier contents of the list are untouched.
TEST(PositionsTextFile, LoadFailureLeavesTheListAlone) {
    QTemporaryDir dir;
    MyDoubleList list = {1, 2};
    EXPECT_FALSE(TPositionsTextFile::load(dir.filePath("missing.txt"), list));
    EXPECT_FALSE(TPositionsTextFile::load(dir.path(), list));  // a folder cannot be read as a file
    EXPECT_EQ(list, (MyDoubleList{1, 2}));
}

TEST(PositionsTextFile, SaveWritesCrLfLinesAndReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    const MyDoubleList values = {1234.5, 0.00001234, 1e20, -0.5, 0};
    ASSERT_TRUE(TPositionsTextFile::save(path, values, QChar('.')));
    EXPECT_EQ(readAll(path), QByteArray("1234.5\r\n1.234E-5\r\n1E20\r\n-0.5\r\n0\r\n"));
    MyDoubleList back;
    ASSERT_TRUE(TPositionsTextFile::load(path, back, QChar('.')));
    EXPECT_EQ(back, values);

    ASSERT_TRUE(TPositionsTextFile::save(path, {-12.5, 0.25}, QChar(',')));
    EXPECT_EQ(readAll(path), QByteArray("-12,5\r\n0,25\r\n"));

    // The regional separator, whatever it is, reads back what it wrote.
    ASSERT_TRUE(TPositionsTextFile::save(path, values));
    ASSERT_TRUE(TPositionsTextFile::load(path, back));
    EXPECT_EQ(back, values);
}

TEST(PositionsTextFile, EmptyListAndBlankFileRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.txt");
    // Saving an empty list still creates the file, at zero bytes. Loading it empties a list that
    // held a value.
    ASSERT_TRUE(TPositionsTextFile::save(path, {}));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    MyDoubleList list = {5};
    ASSERT_TRUE(TPositionsTextFile::load(path, list));
    EXPECT_TRUE(list.empty());

    QFile blank(dir.filePath("blank.txt"));
    ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
    // Only blanks, tabs and mixed line ends: no lines count, and the list comes back empty.
    blank.write(" \r\n\t\r\n\r\r\n   ");
    blank.close();
    list = {5};
    ASSERT_TRUE(TPositionsTextFile::load(blank.fileName(), list));
    EXPECT_TRUE(list.empty());
}

TEST(PositionsTextFile, FailedSaveKeepsTheExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    ASSERT_TRUE(TPositionsTextFile::save(path, {1, 2, 3}, QChar('.')));
    EXPECT_FALSE(TPositionsTextFile::save(dir.filePath("no/such/folder/x.txt"), {1}));

    // A write that fails part-way (the file size limit, which binds root too): the old file
    // must survive whole and no half-written file may take its place.
    MyDoubleList many(200000, 1234.5678);
    // The size limit is set to 64 KiB while 200000 lines of "1234.5678\r\n" need about 2.2 MB.
    // SIGXFSZ is ignored so the overlong write returns an error instead of ending the process.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = TPositionsTextFile::save(path, many, QChar('.'));
    // The limit and the handler are restored before the checks and any later file work.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(readAll(path), QByteArray("1\r\n2\r\n3\r\n"));
    // Only the original file remains; no partly written temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

}  // namespace

namespace {

// Returns an empty path if the file cannot be opened. Truncate lets each call replace the previous
// text at the same path.
QString writeText(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("positions.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write(text);
    return path;
}

// An editor's UTF-8 byte-order mark used to make the first line unreadable.
TEST(PositionsTextFile, SavingOntoAPipeWritesThroughItAndKeepsIt) {
    // What an import or convert onto a FIFO or a device does: the node stays, the reader
    // gets the text.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO blocks until the other end opens too, so the reader runs on its own thread
    // while save writes.
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) received = f.readAll();
    });
    const bool saved = TPositionsTextFile::save(fifo, {1.5, -2}, QChar('.'));
    reader.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(received, QByteArray("1.5\r\n-2\r\n"));
    struct stat st {};
    // The node must still be a FIFO after the save, not replaced by a regular file.
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(PositionsTextFile, AByteOrderMarkIsSkipped) {
    QTemporaryDir dir;
    MyDoubleList list;
    ASSERT_TRUE(TPositionsTextFile::load(writeText(dir,
                                                   "\xEF\xBB\xBF"
                                                   "1.5\r\n-2\r\n"),
                                         list, QChar('.')));
    EXPECT_EQ(list, (MyDoubleList{1.5, -2}));
    // Only at the start: elsewhere it is text like any other.
    ASSERT_TRUE(
        TPositionsTextFile::load(writeText(dir, "1.5\r\n\xEF\xBB\xBF-2\r\n"), list, QChar('.')));
    EXPECT_EQ(list, (MyDoubleList{1.5}));
}

// CR LF is one line end when the list is sized, as when it is read: a CR LF file used to
// reserve twice the memory of its values.
TEST(PositionsTextFile, TheListIsSizedOnceAtTheLineCount) {
    QTemporaryDir dir;
    constexpr std::size_t kLines = 100000;
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        // The trace shows the code of a one-character line end, and 0 for CR LF.
        SCOPED_TRACE(int(lineEnd[1] == 0 ? lineEnd[0] : 0));
        QByteArray text;
        for (std::size_t i = 0; i < kLines; ++i) text += "1.5" + QByteArray(lineEnd);
        const QString path = writeText(dir, text);
        MyDoubleList list;
        largestAllocation = 0;
        countingAllocations = true;
        const bool ok = TPositionsTextFile::load(path, list, QChar('.'));
        countingAllocations = false;
        ASSERT_TRUE(ok);
        EXPECT_EQ(list.size(), kLines);
        // 100001 doubles is 800008 bytes. Counting CR and LF as two line ends would reserve about
        // twice that.
        EXPECT_LE(largestAllocation, (kLines + 1) * sizeof(double));
    }
}

// What the reader met, and the warning when most lines were not numbers: "." text read with
// a "," separator kept 3 of 320 positions without a word.
TEST(PositionsTextFile, CountsSkippedLinesAndWarnsWhenMostAreSkipped) {
    QTemporaryDir dir;
    QByteArray dotted;
    // 317 lines such as "5.25" plus three whole numbers make 320 lines. With a "," separator only
    // the three whole numbers parse.
    for (int i = 0; i < 317; ++i) dotted += QByteArray::number(i) + ".25\r\n";
    dotted += "1\r\n2\r\n3\r\n";
    struct Case {
        const char* name;
        QByteArray text;
        QChar separator;
        std::size_t lines;
        std::size_t skipped;
        bool warns;
    };
    // Blank lines are counted neither as lines nor as skipped. One skipped line of two does not
    // warn, while two of three does, so the warning starts above half.
    const Case cases[] = {
        {"\".\" text, \",\" separator", dotted, QChar(','), 320, 317, true},
        {"\".\" text, \".\" separator", dotted, QChar('.'), 320, 0, false},
        {"blank lines do not count", "1\r\n \r\n\t\r\n\r\nx\r\n", QChar('.'), 2, 1, false},
        {"more than half skipped", "1\r\nx\r\ny\r\n", QChar('.'), 3, 2, true},
        {"an empty file", "", QChar('.'), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyDoubleList list;
        TPositionsTextFile::ReadCounts counts;
        ASSERT_TRUE(TPositionsTextFile::load(writeText(dir, c.text), list, c.separator, &counts));
        EXPECT_EQ(counts.lines, c.lines);
        EXPECT_EQ(counts.skipped, c.skipped);
        EXPECT_EQ(list.size(), c.lines - c.skipped);
        // An empty string means no warning. A warning names the separator in quotes and the
        // skipped count.
        const QString warning = TPositionsTextFile::skippedWarning(counts, c.separator);
        EXPECT_EQ(!warning.isEmpty(), c.warns) << warning.toStdString();
        if (c.warns) {
            EXPECT_TRUE(warning.contains(QStringLiteral("\"%1\"").arg(c.separator)));
            EXPECT_TRUE(warning.contains(QString::number(c.skipped)));
        }
    }
}

}  // namespace
