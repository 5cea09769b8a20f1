#pragma once
// Reads a small text file whole (setting files, "Startup.ini"): regular files only, so that a
// FIFO cannot hang the program and a device cannot fill its memory, and at most a bound of
// bytes, beyond which the file counts as unreadable.
#include <QByteArray>
#include <QString>

class TSmallFileReader {
  public:
    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;

    // False with reason set (when given) for a missing, non-regular, too large or unreadable
    // file; bytes is then left as it was.
    static bool read(const QString& path, QByteArray& bytes, QString* reason = nullptr,
                     qint64 maxBytes = MaxBytes);
};
