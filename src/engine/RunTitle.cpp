/*
 * Builds a run's title from a local time and the separators found in the locale's short date and
 * time formats.
 */
#include "RunTitle.h"

namespace {
// The first character of a format that is neither a field letter, a blank nor a quote.
QChar separatorOf(const QString& format, QChar fallback) {
    bool quoted = false;
    for (const QChar c : format) {
        // Quoted text is literal, so its characters are never taken for a separator.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || c.isLetter() || c.isSpace()) continue;
        // For example, "dd.MM.yyyy" gives '.' and "h:mm ap" gives ':'.
        return c;
    }
    return fallback;
}
}  // namespace

QString TRunTitle::make(const QDateTime& localTime, QChar dateSeparator, QChar timeSeparator) {
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    // QString::number drops leading zeros: 9:05:02 on 3 July with '/' and ':' gives "Run 7/3
    // 9:5:2".
    return QStringLiteral("Run ") + QString::number(d.month()) + dateSeparator +
           QString::number(d.day()) + u' ' + QString::number(t.hour()) + timeSeparator +
           QString::number(t.minute()) + timeSeparator + QString::number(t.second());
}

QString TRunTitle::now() {
    const QLocale locale = QLocale::system();
    return make(QDateTime::currentDateTime(), dateSeparator(locale), timeSeparator(locale));
}

QChar TRunTitle::dateSeparator(const QLocale& locale) {
    return separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/');
}

QChar TRunTitle::timeSeparator(const QLocale& locale) {
    return separatorOf(locale.timeFormat(QLocale::ShortFormat), u':');
}
