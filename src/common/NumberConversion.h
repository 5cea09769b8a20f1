#pragma once
// The conversions that turn the texts of the settings edits into numbers. Both return false
// and leave value untouched when the text is not acceptable; neither throws.
#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstddef>

class TNumberConversion {
  public:
    // Strict signed 32-bit whole number: optional leading blanks, optional sign, then decimal
    // digits or hexadecimal digits after "$" or "0x". Empty text, trailing blanks, any other
    // character and values outside the 32-bit range fail.
    static bool strToInt(QStringView text, qint32& value);

    // Real number with the given decimal separator: blanks at both ends ignored, optional
    // sign, digits with at most one separator (at least one digit or the separator), optional
    // exponent ("E" or "e", optional sign, digits). No thousands separators. A value too large
    // for a double fails; one too small becomes 0.
    static bool strToReal(QStringView text, QChar decimalSeparator, double& value);
    // The same with the user's regional decimal separator (QLocale::system()).
    static bool strToReal(QStringView text, double& value);

    // A finite value as the shortest text that reads back to the same double, with "." for
    // decimals and "0" for either zero; for files and clipboards read anywhere.
    static QString shortestText(double value);
    // The same into buffer, for writers of many numbers; returns the length written.
    static std::size_t shortestChars(double value, char (&buffer)[32]);
};
