/*
 * Writes a file through one of two devices chosen by open(): a QSaveFile for a regular or absent
 * target, or a plain QFile for a FIFO or character device. write() and commit() act on whichever
 * device exists. fail() records the first reason and drops both devices, so every later write or
 * commit returns false until open() clears the error. The expected order is open, any number of
 * writes, then commit.
 */
#include "SafeFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
}  // namespace

TSafeFile::TSafeFile(const QString& path) : m_path(path) {}

TSafeFile::~TSafeFile() { cancel(); }

bool TSafeFile::fail(const QString& reason) {
    // Only the first reason is kept, so the message names the step that actually failed.
    if (m_error.isEmpty()) m_error = QStringLiteral("cannot write \"%1\": %2").arg(m_path, reason);
    cancel();
    return false;
}

bool TSafeFile::open() {
    m_error.clear();
    struct stat st {};
    const QByteArray native = QFile::encodeName(m_path);
    // When stat fails, as for a name that does not exist yet, the QSaveFile path is taken and
    // creates the file; stat follows symbolic links, so a link to a FIFO is written directly.
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
            return fail(S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder")
                                            : QStringLiteral("it is not a regular file"));
        m_direct = std::make_unique<QFile>(m_path);
        // Unbuffered makes each write report its own failure instead of leaving it for close.
        if (!m_direct->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(m_direct->errorString());
        return true;
    }
    m_atomic = std::make_unique<QSaveFile>(m_path);
    if (!m_atomic->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_atomic->errorString());
    return true;
}

bool TSafeFile::write(const char* data, qint64 size) {
    if (!m_error.isEmpty()) return false;
    QFileDevice* device = m_atomic ? static_cast<QFileDevice*>(m_atomic.get()) : m_direct.get();
    if (device == nullptr) return fail(QStringLiteral("not open"));
    while (size > 0) {
        // errno is cleared so that a stale value is not taken as this write's reason.
        errno = 0;
        const qint64 written = device->write(data, size);
        if (written <= 0) {
            // The device's own text is often "Unknown error" after a full disk; errno says it.
            const int error = errno;
            return fail(error != 0 ? systemReason(error) : device->errorString());
        }
        data += written;
        size -= written;
    }
    return true;
}

bool TSafeFile::commit() {
    if (!m_error.isEmpty()) return false;
    if (m_direct) {
        m_direct->close();
        // close() flushes, so the error is read only after it.
        const bool ok = m_direct->error() == QFileDevice::NoError;
        const QString reason = m_direct->errorString();
        m_direct.reset();
        // The result is true, or false with the reason recorded by fail.
        return ok || fail(reason);
    }
    // commit() without a successful open() lands here.
    if (!m_atomic) return fail(QStringLiteral("not open"));
    errno = 0;
    if (m_atomic->commit()) {
        m_atomic.reset();
        return true;
    }
    const int error = errno;
    const QString reason = m_atomic->errorString();
    m_atomic.reset();
    // errno is used only when Qt gives its generic "Unknown error" text.
    return fail(error != 0 && reason == QLatin1String("Unknown error") ? systemReason(error)
                                                                       : reason);
}

void TSafeFile::cancel() {
    // Discards the temporary file, so the target stays as it was.
    if (m_atomic) m_atomic->cancelWriting();
    m_atomic.reset();
    m_direct.reset();
}

bool TSafeFile::writeAll(const QString& path, const QByteArray& bytes, QString* error) {
    TSafeFile file(path);
    // The chain stops at the first failing step, and each failure has already cancelled the file.
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error) *error = file.error();
    return ok;
}
