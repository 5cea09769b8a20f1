/*
 * Checks TKeyValueText. Lookups ignore case, take the first matching line and keep spaces in keys.
 * Lines split at CR LF, CR or LF alike. Writing gives CR LF lines in the order of appending. A
 * failed file read or write returns false.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/KeyValueText.h"

namespace {

TEST(KeyValueText, LooksUpTheFirstMatchingLineWithoutRegardToCase) {
    TKeyValueText kv;
    // Only the first equals sign splits a line, so Chart=a=b has the value a=b. A line with no
    // equals sign holds no entry.
    kv.parse(
        "no equals here\r\n"
        "Left=1\r\n"
        "left=2\n"
        "Chart=a=b\r"
        "Empty=\r\n"
        "=orphan\r\n"
        " Left=3\r\n"
        "Last=x");
    struct Case {
        const char* key;
        bool present;
        const char* value;
    } cases[] = {
        {"LEFT", true, "1"}, {"left", true, "1"},           {"chart", true, "a=b"},
        {"Empty", true, ""}, {"", true, "orphan"},          {" left", true, "3"},
        {"Last", true, "x"}, {"no equals here", false, ""}, {"Missing", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv.contains(QString::fromLatin1(c.key)), c.present) << c.key;
        EXPECT_EQ(kv.value(QString::fromLatin1(c.key)), QString::fromLatin1(c.value)) << c.key;
    }
    // Seven of the eight lines hold an equals sign. The later left=2 still counts, even though
    // Left=1 hides it from lookups.
    EXPECT_EQ(kv.count(), 7);
}

TEST(KeyValueText, SplitsAtCrLfCrAndLfAlike) {
    // In the last text, CR CR leaves an empty line between the entries; it holds nothing and does
    // not disturb B.
    for (const char* text : {"A=1\r\nB=2\r\n", "A=1\nB=2\n", "A=1\rB=2\r", "A=1\r\rB=2"}) {
        TKeyValueText kv;
        kv.parse(text);
        EXPECT_EQ(kv.value(u"A"), "1") << text;
        EXPECT_EQ(kv.value(u"B"), "2") << text;
    }
}

TEST(KeyValueText, WritesCrLfLinesInOrderAndReadsThemBack) {
    TKeyValueText kv;
    kv.append("Width", "800");
    kv.append("Chart", "S&P = 500 \xc3\xa9");
    kv.append("Blank", "");
    EXPECT_EQ(kv.toBytes(),
              QString("Width=800\r\nChart=S&P = 500 \xc3\xa9\r\nBlank=\r\n").toLocal8Bit());

    QTemporaryDir dir;
    const QString path = dir.filePath("Startup.ini");
    ASSERT_TRUE(kv.writeFile(path));
    TKeyValueText back;
    ASSERT_TRUE(back.readFile(path));
    EXPECT_EQ(back.value(u"chart"), QString("S&P = 500 \xc3\xa9"));
    EXPECT_EQ(back.value(u"width"), "800");
}

TEST(KeyValueText, FailedReadKeepsEntriesAndFailedWriteReportsIt) {
    QTemporaryDir dir;
    TKeyValueText kv;
    kv.parse("A=1");
    // A failed read leaves the entries parsed before it in place.
    EXPECT_FALSE(kv.readFile(dir.filePath("missing.ini")));
    EXPECT_EQ(kv.value(u"A"), "1");
    EXPECT_FALSE(kv.writeFile(dir.filePath("missing/folder/x.ini")));
}

}  // namespace
