/*
 * Tests the convert command on its own by passing a one-entry command table and in-memory streams
 * to TCliDispatcher. The source is a performance file written by TPerformanceFileWriter into a
 * temporary folder. The test checks the text written, that a failed read leaves an existing target
 * unchanged, the status for an unwritable target, and a usage error when the target is missing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "CliDispatcher.h"
#include "ConvertCommand.h"
#include "support/PerformanceFileWriter.h"

namespace {

// Only convert is in the table, so the dispatcher knows no other command here.
const TCliCommand kCommands[] = {
    {"convert", &TConvertCommand::execute, TConvertCommand::Usage},
};

struct Outcome {
    int code = -1;
    std::string err;
};

// stdout is collected but discarded; only the exit status and stderr are returned.
Outcome convert(const QStringList& args) {
    std::ostringstream out, err;
    Outcome r;
    r.code = TCliDispatcher::dispatch(kCommands, QStringList{"convert"} + args, out, err);
    r.err = err.str();
    return r;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // The "<unreadable>" marker makes a missing file compare unequal to any expected contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(ConvertCommand, WritesTheClosedPositionsOrSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TPerformanceFileWriter writer;
    writer.addClosedPositionTable(
        {{TPerformanceFileWriter::closed(100, 5), TPerformanceFileWriter::closed(-50, 5)},
         {TPerformanceFileWriter::closed(12.5, 0.25)}});
    const QString source = dir.filePath("sys.perf");
    ASSERT_TRUE(writer.writeContainer(source));
    const QString target = dir.filePath("out.txt");

    // Each written value equals the first argument to closed less the second: 100−5 gives 95,
    // −50−5 gives −55 and 12.5−0.25 gives 12.25. Every line ends with "\r\n".
    const Outcome ok = convert({source, target});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(readAll(target), QByteArray("-55\r\n95\r\n12.25\r\n"));

    // An unreadable source leaves an existing target as it was.
    const Outcome missing = convert({dir.filePath("missing.perf"), target});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')),
              "Errors encountered while reading system performance file");
    EXPECT_EQ(readAll(target), QByteArray("-55\r\n95\r\n12.25\r\n"));

    const Outcome unwritable = convert({source, dir.filePath("no/such/folder/out.txt")});
    EXPECT_EQ(unwritable.code, 2);
    EXPECT_EQ(unwritable.err.substr(0, unwritable.err.find('\n')),
              "Errors encountered while writing position data");

    // With only a source and no target, the dispatcher returns the usage status 1.
    EXPECT_EQ(convert({source}).code, 1);
}

}  // namespace
