/*
 * Finds the system's temporary folder and makes temporary files in it, either claimed under a
 * timestamped name or opened with no name at all. openUnnamedTempFile first asks the kernel for an
 * unnamed file in that folder. Where the file system refuses, it claims a named file through
 * createTempFileName, opens it and unlinks it at once, so the open handle is left as the file's
 * only reference either way. Failures are turned into a message naming the folder and the system's
 * reason.
 */
#include "TempFileUtilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "common/TimestampedName.h"

QString TTempFileUtilities::getTempFolder() {
    QString folder = QDir::tempPath();  // empty when the folder does not exist
    // The "/" is added only to a non-empty path, so that names can be appended directly while
    // callers can still test for emptiness to learn that the folder is missing.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

bool TTempFileUtilities::createTempFileName(QString& name) {
    return createTimestampedFile(getTempFolder(), QStringLiteral("Corvantis_tmp"), QString(), name);
}

bool TTempFileUtilities::createTimestampedFile(const QString& folder, const QString& prefix,
                                               const QString& extension, QString& name) {
    name.clear();
    if (folder.isEmpty()) return false;
    name = TTimestampedName::firstClaimed(
        folder, prefix, extension, QDateTime::currentDateTime(), [](const QString& candidate) {
            // NewOnly makes the open fail if the name appeared after the exists check, so only one
            // caller can claim it; the QFile closes on leaving the lambda and leaves an empty file
            // behind.
            if (QFileInfo::exists(candidate)) return false;
            QFile file(candidate);
            return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        });
    return !name.isEmpty();
}

bool TTempFileUtilities::openUnnamedTempFile(QFile& file, QString& error) {
    error.clear();
    const QString folder = getTempFolder();
    // Without a folder the system's own answer is empty: name the one it was asked for.
    const QString shown = !folder.isEmpty()                       ? folder
                          : qEnvironmentVariableIsEmpty("TMPDIR") ? QStringLiteral("/tmp")
                                                                  : qEnvironmentVariable("TMPDIR");
    // fail always returns false, so each failing path can end with return fail(code).
    const auto fail = [&](int code) {
        error = QStringLiteral("Cannot create file in the temporary folder \"%1\": %2")
                    .arg(shown, QString::fromLocal8Bit(std::strerror(code)));
        return false;
    };
    if (folder.isEmpty()) return fail(ENOENT);
    const QByteArray path = QFile::encodeName(folder);
    // O_TMPFILE makes an unnamed file inside the folder, O_EXCL keeps it from ever being linked
    // into it, and 0600 gives it to the owner alone.
    int fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    // These three errors mean unnamed files are unsupported there, so a named file is used
    // instead; any other error, such as a denied or full folder, goes straight to fail.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QString name;
        if (!createTempFileName(name)) return fail(errno != 0 ? errno : EEXIST);
        const QByteArray named = QFile::encodeName(name);
        fd = ::open(named.constData(), O_RDWR | O_CLOEXEC);
        // errno is kept across unlink, which may change it, so the open's own reason is reported;
        // the claimed name is unlinked even when the open failed.
        const int openError = errno;
        ::unlink(named.constData());
        errno = openError;
    }
    if (fd < 0) return fail(errno);
    // AutoCloseHandle gives the descriptor to file; if the handover fails it is closed here and
    // EBADF is reported.
    if (!file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(EBADF);
    }
    return true;
}
