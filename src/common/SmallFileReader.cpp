/*
 * Reads a file whole after QFileInfo checks that it exists, is regular and fits the bound. Every
 * refusal goes through one lambda that sets the optional reason and returns false, so bytes is
 * left untouched.
 */
#include "SmallFileReader.h"

#include <QFile>
#include <QFileInfo>

namespace {
QString tooLarge(qint64 maxBytes) {
    constexpr qint64 kMiB = 1024 * 1024;
    // A bound of 16 MiB (16777216, a multiple of 1048576) reads "larger than 16 MiB"; a bound of
    // 1000 reads "larger than 1000 bytes".
    return maxBytes % kMiB == 0 ? QStringLiteral("larger than %1 MiB").arg(maxBytes / kMiB)
                                : QStringLiteral("larger than %1 bytes").arg(maxBytes);
}
}  // namespace

bool TSmallFileReader::read(const QString& path, QByteArray& bytes, QString* reason,
                            qint64 maxBytes) {
    auto fail = [reason](const QString& text) {
        if (reason) *reason = text;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists()) return fail(QStringLiteral("no such file"));
    if (!info.isFile()) return fail(QStringLiteral("not a regular file"));
    if (info.size() > maxBytes) return fail(tooLarge(maxBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    // Read one byte past the bound: a file that grew since it was measured is still caught.
    QByteArray read = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    if (read.size() > maxBytes) return fail(tooLarge(maxBytes));
    bytes = std::move(read);
    return true;
}
