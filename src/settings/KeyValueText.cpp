/*
 * Reads, queries and writes key=value text. parse decodes the bytes in the local 8-bit encoding,
 * splits them into lines and keeps each line that holds "=" as an entry. find does a
 * case-insensitive linear scan that both value and contains use. toBytes writes the entries back
 * in order with CR LF endings, and readFile and writeFile pass the file work to TSmallFileReader
 * and TSafeFile.
 */
#include "KeyValueText.h"

#include "common/SafeFile.h"
#include "common/SmallFileReader.h"

void TKeyValueText::parse(const QByteArray& bytes) {
    const QString text = QString::fromLocal8Bit(bytes);
    QList<Entry> entries;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first "=" splits the line, so "k=a=b" gives key "k" and value "a=b"; neither
        // part is trimmed, and "=x" gives an empty key.
        if (eq >= 0) entries.append(Entry{line.left(eq).toString(), line.mid(eq + 1).toString()});
        start = end;
        if (start < n) {
            // A CR LF pair is one break, so "a=1\r\nb=2" gives two entries; a lone CR or LF is one
            // break as well, and a blank line between entries is simply skipped.
            if (text[start] == QLatin1Char('\r') && start + 1 < n &&
                text[start + 1] == QLatin1Char('\n'))
                start += 2;
            else
                ++start;
        }
    }
    // The entries are built in a local list and replace the old ones only at the end.
    m_entries = std::move(entries);
}

bool TKeyValueText::readFile(const QString& path, QString* reason) {
    QByteArray bytes;
    if (!TSmallFileReader::read(path, bytes, reason)) return false;
    parse(bytes);
    return true;
}

const TKeyValueText::Entry* TKeyValueText::find(QStringView key) const {
    for (const Entry& e : m_entries) {
        // The first match wins: with "Size=1" followed by "size=2", value("SIZE") gives "1".
        if (QStringView(e.key).compare(key, Qt::CaseInsensitive) == 0) return &e;
    }
    return nullptr;
}

QString TKeyValueText::value(QStringView key) const {
    const Entry* e = find(key);
    return e ? e->value : QString();
}

bool TKeyValueText::contains(QStringView key) const { return find(key) != nullptr; }

void TKeyValueText::append(const QString& key, const QString& value) {
    m_entries.append(Entry{key, value});
}

QByteArray TKeyValueText::toBytes() const {
    QString text;
    for (const Entry& e : m_entries) {
        text += e.key;
        text += QLatin1Char('=');
        text += e.value;
        text += QLatin1String("\r\n");
    }
    return text.toLocal8Bit();
}

bool TKeyValueText::writeFile(const QString& path, QString* reason) const {
    return TSafeFile::writeAll(path, toBytes(), reason);
}
