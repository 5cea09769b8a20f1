/*
 * Converts values from the platform's automation server into QString, qint32, double or an object
 * path, after unwrap strips one D-Bus variant layer. The helper wholeNumber folds every D-Bus
 * integer kind into a qint64. It flags unsigned 64-bit values above qint64's maximum, so each
 * converter treats integers alike before it tries doubles and strings. Each converter writes out
 * only when it returns true.
 */
#include "AutomationValue.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLocale>
#include <cmath>
#include <limits>

#include "CorvantisBus.h"

namespace {
// The integer kinds D-Bus delivers (y, n, q, i, u, x, t), widened; false for anything else.
bool wholeNumber(const QVariant& v, qint64& out, bool& tooLarge) {
    // Reset first so callers can read the flag on every path, including the false return.
    tooLarge = false;
    switch (v.typeId()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            // Each of these six kinds fits in a signed 64-bit value, so toLongLong keeps the exact
            // number.
            out = v.toLongLong();
            return true;
        case QMetaType::ULongLong: {
            const qulonglong u = v.toULongLong();
            // Example: 9223372036854775808 is one above the qint64 maximum, so tooLarge is true
            // and out is 0; callers then read the original value as unsigned.
            tooLarge = u > qulonglong(std::numeric_limits<qint64>::max());
            out = tooLarge ? 0 : qint64(u);
            return true;
        }
        default:
            // Doubles, strings and every other kind give false, so the caller goes on to its own
            // further cases.
            return false;
    }
}

// Inclusive bounds, -2147483648 to 2147483647.
bool fitsInt32(qint64 value) {
    return value >= std::numeric_limits<qint32>::min() &&
           value <= std::numeric_limits<qint32>::max();
}
}  // namespace

QVariant TAutomationValue::unwrap(const QVariant& value) {
    // Only one layer is removed: a variant nested inside the variant comes back still a
    // QDBusVariant, and every converter then rejects it.
    if (value.typeId() == qMetaTypeId<QDBusVariant>()) return value.value<QDBusVariant>().variant();
    return value;
}

bool TAutomationValue::toString(const QVariant& value, QString& out) {
    const QVariant v = unwrap(value);
    if (v.typeId() == QMetaType::QString) {
        out = v.toString();
        return true;
    }
    qint64 whole = 0;
    bool tooLarge = false;
    if (wholeNumber(v, whole, tooLarge)) {
        // When tooLarge, whole holds 0, so the text is taken from the unsigned value itself, e.g.
        // 18446744073709551615 prints in full.
        out = tooLarge ? QString::number(v.toULongLong()) : QString::number(whole);
        return true;
    }
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // NaN and infinity fail instead of becoming text such as "nan" or "inf".
        if (!std::isfinite(d)) return false;
        // The C locale keeps "." as the decimal point, and FloatingPointShortest gives the
        // shortest text that reads back to the same double, e.g. "0.1".
        out = QLocale::c().toString(d, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    return false;
}

bool TAutomationValue::toInt32(const QVariant& value, qint32& out) {
    const QVariant v = unwrap(value);
    qint64 whole = 0;
    bool tooLarge = false;
    if (wholeNumber(v, whole, tooLarge)) {
        // Example: 3000000000 arrives as a qint64 but fails fitsInt32, so the conversion fails.
        if (tooLarge || !fitsInt32(whole)) return false;
        out = qint32(whole);
        return true;
    }
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // The trunc test rejects fractions (2.5 fails, 2.0 gives 2), and the range test comes
        // before the cast so the cast is always defined.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -2147483648.0 || d > 2147483647.0)
            return false;
        out = qint32(d);
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Whitespace around the number is trimmed, and text outside the 32-bit range makes ok
        // false.
        const qint32 parsed = QLocale::c().toInt(v.toString().trimmed(), &ok);
        if (!ok) return false;
        out = parsed;
        return true;
    }
    return false;
}

bool TAutomationValue::toDouble(const QVariant& value, double& out) {
    const QVariant v = unwrap(value);
    double d = 0;
    qint64 whole = 0;
    bool tooLarge = false;
    if (wholeNumber(v, whole, tooLarge)) {
        // Integers above 2^53 round to the nearest double.
        d = tooLarge ? double(v.toULongLong()) : double(whole);
    } else if (v.typeId() == QMetaType::Double) {
        d = v.toDouble();
    } else if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Example: "1.5" parses, while "1,5" fails because the C locale is used.
        d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        if (!ok) return false;
    } else {
        return false;
    }
    // Also rejects strings that parse to infinity or NaN.
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool TAutomationValue::toObjectPath(const QVariant& value, QString& out) {
    const QVariant v = unwrap(value);
    // Only a real object path converts; a plain string holding a path fails.
    if (v.typeId() != qMetaTypeId<QDBusObjectPath>()) return false;
    const QString path = v.value<QDBusObjectPath>().path();
    // The bus path "/" stands for no object, so it comes back as an empty string.
    out = path == CorvantisBus::EmptyObject ? QString() : path;
    return true;
}
