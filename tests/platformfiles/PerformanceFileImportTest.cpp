/*
 * Tests the import that turns a system performance file into a text file of closed-position net
 * profits, one per line, through run, and the helpers that choose where the source dialog opens.
 * run returns ok, a message and a detail. The tests cover a successful write, an empty output when
 * there are no closed positions, and the fixed messages for an unreadable source and an unwritable
 * target. They also check that sources which are not regular files are refused, and that a missing
 * temporary folder is named in the message. In each failing case checked, the target file is not
 * created.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platformfiles/PerformanceFileImport.h"
#include "support/PerfFileFixture.h"
#include "support/PerformanceFileWriter.h"

namespace {

class PerformanceFileImportTest : public PerfFileFixture {
  protected:
    // Returns a marker for a missing or unreadable file, so the comparison fails visibly instead
    // of matching an empty file.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
};

TEST_F(PerformanceFileImportTest, WritesOneNetProfitPerLine) {
    TPerformanceFileWriter writer;
    // The expected lines equal each profit less its second argument, 100-5 = 95 and -50-5 = -55.
    // They come out in the reverse of the order added, with CR LF ends.
    writer.addClosedPositionTable(
        {{TPerformanceFileWriter::closed(100, 5), TPerformanceFileWriter::closed(-50, 5)}});
    ASSERT_TRUE(writer.writeContainer(path("system.perf")));
    const auto result = TPerformanceFileImport::run(path("system.perf"), path("positions.txt"));
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(contents(path("positions.txt")), QByteArray("-55\r\n95\r\n"));
}

TEST_F(PerformanceFileImportTest, NoClosedPositionsWritesAnEmptyFile) {
    // The target already has content; an import with no closed positions must leave it existing
    // but at zero bytes.
    writeBytes("positions.txt", std::string_view("old content\r\n"));
    const auto result = TPerformanceFileImport::run(
        writeBytes("idle.perf", std::string_view("SystemName=x\n")), path("positions.txt"));
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(QFileInfo::exists(path("positions.txt")));
    EXPECT_EQ(QFileInfo(path("positions.txt")).size(), 0);
}

TEST_F(PerformanceFileImportTest, FailuresGiveTheCommandsMessages) {
    // A missing source gives the read message and writes no target.
    auto result = TPerformanceFileImport::run(path("no-such.perf"), path("out.txt"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message,
              QStringLiteral("Errors encountered while reading system performance file"));
    EXPECT_FALSE(QFileInfo::exists(path("out.txt")));

    const QString source = writeBytes("idle.perf", std::string_view("SystemName=x\n"));
    // A target inside a missing folder gives the write message instead.
    result = TPerformanceFileImport::run(source, path("no-such-folder/out.txt"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("Errors encountered while writing position data"));
}

TEST_F(PerformanceFileImportTest, SourceDialogStartsWhereTheEditPoints) {
    const QString data = path("data");
    const QString program = path("program");
    ASSERT_TRUE(QDir().mkpath(data));
    const QString existing = path("tmp") + QStringLiteral("/");
    struct Case {
        QString edit, folder, fileName;
    };
    // An edit inside an existing folder opens there. An edit in a missing folder, a bare name or
    // an empty edit opens the data folder. The file name is passed on as typed, trailing space
    // included.
    const Case cases[] = {
        {existing + QStringLiteral("sys.perf"), existing, QStringLiteral("sys.perf")},
        {path("gone/sys.perf"), data, QStringLiteral("sys.perf")},
        {QStringLiteral("sys.perf "), data, QStringLiteral("sys.perf ")},
        {QString(), data, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.toStdString());
        EXPECT_EQ(TPerformanceFileImport::sourceDialogFolder(c.edit, data, program), c.folder);
        EXPECT_EQ(TPerformanceFileImport::sourceDialogFileName(c.edit), c.fileName);
    }
    // When the data folder does not exist either, the program folder is used.
    EXPECT_EQ(TPerformanceFileImport::sourceDialogFolder(QString(), path("no-data"), program),
              program);
}

}  // namespace

namespace {

// "convert /dev/zero" used to read for ever; devices, pipes and folders are refused at once
// with the reason, and the target is not written.
TEST_F(PerformanceFileImportTest, SourcesThatAreNotRegularFilesAreRefusedWithTheReason) {
    const QString fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Two character devices, a FIFO and a folder: each is refused without reading from it.
    for (const QString& source :
         {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), fifo, path("tmp")}) {
        SCOPED_TRACE(source.toStdString());
        const auto result = TPerformanceFileImport::run(source, path("out.txt"));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, QString::fromLatin1(TPerformanceFileImport::ReadError));
        // The detail text must name the refused source.
        EXPECT_TRUE(result.detail.contains(source)) << result.detail.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("out.txt")));
    }
}

TEST_F(PerformanceFileImportTest, AMissingTemporaryFolderIsNamedInsteadOfTheSource) {
    const QString source = writeBytes("c.perf", TPerformanceFileWriter::container("A=1\n"));
    // Points the temporary folder at a missing path, so the import cannot make its temporary file.
    // The message must then name that path rather than the source.
    setenv("TMPDIR", path("gone").toLocal8Bit().constData(), 1);
    const auto result = TPerformanceFileImport::run(source, path("out.txt"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("temporary folder")));
    EXPECT_TRUE(result.message.contains(path("gone"))) << result.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("out.txt")));
}

}  // namespace
