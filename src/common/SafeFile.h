#pragma once
// Writes a file so that a failure never destroys what was there. A regular file, or a name
// that does not exist yet, is written to a temporary file beside it and renamed over it by
// commit(); a FIFO or a character device (a pipe, /dev/null) is written directly, since
// renaming would replace the node itself; a directory or anything else is refused. Every
// failure leaves error() as "cannot write "PATH": REASON".
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <memory>

class TSafeFile {
  public:
    explicit TSafeFile(const QString& path);
    ~TSafeFile();  // an uncommitted temporary file is removed
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Ends the write: renames the temporary file over the target, or closes the node.
    bool commit();
    void cancel();
    const QString& error() const { return m_error; }

    // The whole text at once; false with error set (when given) on any failure.
    static bool writeAll(const QString& path, const QByteArray& bytes, QString* error = nullptr);

  private:
    bool fail(const QString& reason);
    QString m_path;
    std::unique_ptr<QSaveFile> m_atomic;
    std::unique_ptr<QFile> m_direct;
    QString m_error;
};
