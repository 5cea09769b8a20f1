#pragma once
// Small key=value text files (setting files, "Startup.ini"): lines split at CR LF, CR or LF;
// a key is the text before a line's first "=", found without regard to letter case, and the
// first matching line wins. Written as key=value lines ended by CR LF, in the local 8-bit
// encoding. Reading and writing report failure by returning false and never throw.
#include <QByteArray>
#include <QList>
#include <QString>

class TKeyValueText {
  public:
    // Replaces the entries with those of the text; lines without "=" are dropped.
    void parse(const QByteArray& bytes);
    // False when the file cannot be read, is not a regular file or is larger than a small
    // file can be (reason says which); the entries are then left as they were.
    bool readFile(const QString& path, QString* reason = nullptr);

    // The value of the first entry whose key matches; empty when there is none.
    QString value(QStringView key) const;
    bool contains(QStringView key) const;

    // Adds an entry at the end, as written (no check for an earlier entry of that key).
    void append(const QString& key, const QString& value);
    int count() const { return int(m_entries.size()); }

    QByteArray toBytes() const;
    // Atomic for a regular file: the text goes to a temporary file beside the target, renamed
    // on success, so a failed write leaves an existing file as it was (see TSafeFile). reason,
    // when given, says why a file could not be written.
    bool writeFile(const QString& path, QString* reason = nullptr) const;

  private:
    struct Entry {
        QString key;
        QString value;
    };
    const Entry* find(QStringView key) const;
    QList<Entry> m_entries;
};
