#include "NumberConversion.h"

#include <QLocale>
#include <charconv>
#include <string>
#include <system_error>

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
}  // namespace

bool TNumberConversion::strToInt(QStringView text, qint32& value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) return false;
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int d =
            base == 16 ? hexDigit(text[i]) : (isDigit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (d < 0) return false;
        magnitude = magnitude * base + d;
        if (magnitude > limit) return false;
    }
    value = static_cast<qint32>(negative ? -magnitude : magnitude);
    return true;
}

bool TNumberConversion::strToReal(QStringView text, QChar decimalSeparator, double& value) {
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    while (n > i && isBlank(text[n - 1])) --n;

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string intDigits;
    std::string fracDigits;
    bool separator = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            (separator ? fracDigits : intDigits).push_back(static_cast<char>(c.unicode()));
        } else if (c == decimalSeparator && !separator) {
            separator = true;
        } else {
            break;
        }
    }
    if (intDigits.empty() && fracDigits.empty() && !separator) return false;

    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        if (i >= n) return false;
        for (; i < n; ++i) {
            if (!isDigit(text[i])) return false;
            if (exponent < 100000000) exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return false;

    // Where the first significant digit sits, as a power of ten: decides whether a value that
    // does not fit a double is too large or merely too small.
    long long leading = 0;
    bool anySignificant = false;
    const std::size_t firstInt = intDigits.find_first_not_of('0');
    if (firstInt != std::string::npos) {
        leading = static_cast<long long>(intDigits.size() - firstInt) - 1;
        anySignificant = true;
    } else {
        const std::size_t firstFrac = fracDigits.find_first_not_of('0');
        if (firstFrac != std::string::npos) {
            leading = -static_cast<long long>(firstFrac) - 1;
            anySignificant = true;
        }
    }
    if (!anySignificant) {
        value = negative ? -0.0 : 0.0;
        return true;
    }

    std::string normal = intDigits.empty() ? std::string("0") : intDigits;
    normal += '.';
    normal += fracDigits.empty() ? std::string("0") : fracDigits;
    normal += 'e';
    normal += std::to_string(exponent);
    double parsed = 0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        if (leading + exponent > 0) return false;
        parsed = 0;
    } else if (ec != std::errc() || end != normal.data() + normal.size()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

bool TNumberConversion::strToReal(QStringView text, double& value) {
    return strToReal(text, systemDecimalSeparator(), value);
}

QChar TNumberConversion::systemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}
