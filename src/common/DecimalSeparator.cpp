/*
 * Reads the system locale's decimal point again on every call and narrows it to one character or
 * one byte.
 */
#include "DecimalSeparator.h"

#include <QLocale>
#include <QString>

namespace {
QString regionalPoint() { return QLocale::system().decimalPoint(); }
}  // namespace

QChar TDecimalSeparator::system() {
    const QString point = regionalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

char TDecimalSeparator::systemByte() {
    const QString point = regionalPoint();
    // A point of several characters or a non-ASCII one cannot be a single byte.
    if (point.size() == 1 && point.front().unicode() < 128)
        return static_cast<char>(point.front().unicode());
    return '.';
}
