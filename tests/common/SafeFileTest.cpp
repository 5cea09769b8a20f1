/*
 * Tests TSafeFile::writeAll and TSmallFileReader::read on a POSIX system. A regular file is
 * replaced whole: a failed write keeps the old content and leaves no extra file behind. Failures
 * report "cannot write "<path>": <reason>". A FIFO is written in place and stays a FIFO, and
 * folders are refused. The reader refuses anything that is not a regular file, is larger than its
 * bound, or is missing, and it leaves the caller's bytes unchanged.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <thread>

#include "common/SafeFile.h"
#include "common/SmallFileReader.h"

namespace {
// A failed open returns a marker text rather than empty bytes, so an unreadable file can never
// match expected content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(SafeFile, RegularFilesAreReplacedWholeOrNotAtAll) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(TSafeFile::writeAll(path, "old\r\n"));
    ASSERT_TRUE(TSafeFile::writeAll(path, "new\r\n"));
    EXPECT_EQ(readAll(path), QByteArray("new\r\n"));

    // A write that fails part-way (the file size limit binds root too) keeps the old file and
    // leaves no temporary file, and says why.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going past the size limit makes the write fail with "File too large"
    // instead of the signal ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // A 4096-byte limit against a 100000-byte write makes the write fail part-way through.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool wrote = TSafeFile::writeAll(path, QByteArray(100000, 'x'), &error);
    // The limit and the signal handler are put back right after the write, before any check reads
    // files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(error, QStringLiteral("cannot write \"%1\": File too large").arg(path));
    EXPECT_EQ(readAll(path), QByteArray("new\r\n"));
    // Only keep.txt may be in the folder, which shows the partly written temporary file was
    // removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

TEST(SafeFile, NodesAreWrittenInPlaceAndFoldersRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A FIFO keeps being a FIFO, and its reader gets the bytes.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO for reading waits until a writer opens it, so the reader needs its own
    // thread, joined after writeAll returns.
    std::thread reader([&] { received = readAll(fifo); });
    const bool wrote = TSafeFile::writeAll(fifo, "through the pipe\r\n");
    reader.join();
    EXPECT_TRUE(wrote);
    EXPECT_EQ(received, QByteArray("through the pipe\r\n"));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
    // Still a FIFO afterwards, so writeAll wrote into the node and did not replace it with a
    // regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    const struct {
        QString path;
        const char* reason;
    } refused[] = {
        {dir.path(), "it is a folder"},
        {QStringLiteral("/dev/full"), "No space left on device"},
        {dir.filePath(QStringLiteral("no/such/folder/x")), nullptr},
    };
    // /dev/full opens but fails each write with "No space left on device". The missing-folder case
    // checks only the prefix, since its reason text is not pinned.
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(TSafeFile::writeAll(c.path, "x", &error)) << c.path.toStdString();
        const QString prefix = QStringLiteral("cannot write \"%1\": ").arg(c.path);
        EXPECT_TRUE(error.startsWith(prefix)) << error.toStdString();
        if (c.reason) {
            EXPECT_EQ(error, prefix + QLatin1String(c.reason));
        }
    }
    // Being refused must not disturb the folder itself.
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST(SmallFileReader, ReadsOnlyRegularFilesWithinTheBound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fine = dir.filePath(QStringLiteral("fine.ini"));
    ASSERT_TRUE(TSafeFile::writeAll(fine, "Trades=5\r\n"));
    const QString fifo = dir.filePath(QStringLiteral("Startup.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = dir.filePath(QStringLiteral("zero.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));

    // A sentinel that each refused read must leave unchanged.
    QByteArray bytes = "untouched";
    const struct {
        QString path;
        qint64 bound;
        const char* reason;
    } refused[] = {
        {fifo, TSmallFileReader::MaxBytes, "not a regular file"},      // would wait for a writer
        {zeroLink, TSmallFileReader::MaxBytes, "not a regular file"},  // would never end
        {dir.path(), TSmallFileReader::MaxBytes, "not a regular file"},
        {fine, 5, "larger than 5 bytes"},
        {dir.filePath(QStringLiteral("missing.ini")), TSmallFileReader::MaxBytes, "no such file"},
    };
    for (const auto& c : refused) {
        QString reason;
        EXPECT_FALSE(TSmallFileReader::read(c.path, bytes, &reason, c.bound))
            << c.path.toStdString();
        EXPECT_EQ(reason, QLatin1String(c.reason)) << c.path.toStdString();
        EXPECT_EQ(bytes, QByteArray("untouched"));
    }
    // With the default bound and no reason pointer, a small regular file is read whole.
    ASSERT_TRUE(TSmallFileReader::read(fine, bytes));
    EXPECT_EQ(bytes, QByteArray("Trades=5\r\n"));
}
}  // namespace
