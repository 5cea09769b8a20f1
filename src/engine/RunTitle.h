#pragma once
// The title of a run's series: "Run " and the local month/day hour:minute:second, without
// leading zeros, printed with the locale's date and time separators.
#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

class TRunTitle {
  public:
    static QString make(const QDateTime& localTime, QChar dateSeparator, QChar timeSeparator);
    // Now, with the user's regional separators.
    static QString now();

    // The separators of the locale's short date and time formats; "/" and ":" when a format
    // has none.
    static QChar dateSeparator(const QLocale& locale);
    static QChar timeSeparator(const QLocale& locale);
};
