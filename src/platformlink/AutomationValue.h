#pragma once
// Conversions of the automation server's answers, as they come off the bus, into the plain
// types the program uses. An answer may arrive wrapped in one D-Bus variant. Every conversion
// is strict: a value of another kind, out of range or not finite fails (false) and leaves the
// output as it was. Strings convert to numbers with "." as decimal point.
#include <QString>
#include <QVariant>

class TAutomationValue {
  public:
    // The value inside a D-Bus variant, or value itself when it is not one.
    static QVariant unwrap(const QVariant& value);

    // A string as it is; an integer or a double as its shortest text.
    static bool toString(const QVariant& value, QString& out);
    // An integer within 32 bits, a double with a whole value within 32 bits, or a string of one.
    static bool toInt32(const QVariant& value, qint32& out);
    // A finite number, or a string holding one.
    static bool toDouble(const QVariant& value, double& out);
    // An object path; "/" stands for no object and converts to "".
    static bool toObjectPath(const QVariant& value, QString& out);
};
