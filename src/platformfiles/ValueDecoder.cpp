#include "ValueDecoder.h"

#include <locale.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view s, std::size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// Converts sign, mantissa digits and exponent digits (already checked) with "." as the
// separator, independent of the process locale. False on overflow; underflow gives the
// nearest double or zero.
bool convert(bool negative, std::string_view intDigits, std::string_view fracDigits,
             bool expNegative, std::string_view expDigits, double& value) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    std::string s;
    s.reserve(intDigits.size() + fracDigits.size() + expDigits.size() + 5);
    if (negative) s += '-';
    if (intDigits.empty()) s += '0';
    s += intDigits;
    if (!fracDigits.empty()) {
        s += '.';
        s += fracDigits;
    }
    if (!expDigits.empty()) {
        s += 'e';
        if (expNegative) s += '-';
        s += expDigits;
    }
    errno = 0;
    char* end = nullptr;
    const double v = strtod_l(s.c_str(), &end, cLocale);
    if (errno == ERANGE && std::isinf(v)) return false;
    value = v;
    return true;
}

enum class Parse { Ok, Invalid, Overflow };

// sign? digits* (separator digits*)? (e sign? digits*)?, the mantissa holding at least one
// digit or the separator; a bare exponent letter counts as no exponent.
Parse parseLocale(std::string_view text, char separator, double& value) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
    const std::string_view s = text.substr(b, e - b);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t intStart = i;
    i = skipDigits(s, i);
    const std::string_view intDigits = s.substr(intStart, i - intStart);
    std::string_view fracDigits;
    bool hasSeparator = false;
    if (i < s.size() && s[i] == separator) {
        hasSeparator = true;
        const std::size_t fracStart = ++i;
        i = skipDigits(s, i);
        fracDigits = s.substr(fracStart, i - fracStart);
    }
    if (intDigits.empty() && !hasSeparator) return Parse::Invalid;
    bool expNegative = false;
    std::string_view expDigits;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        const std::size_t expStart = i;
        i = skipDigits(s, i);
        expDigits = s.substr(expStart, i - expStart);
    }
    if (i != s.size()) return Parse::Invalid;
    return convert(negative, intDigits, fracDigits, expNegative, expDigits, value)
               ? Parse::Ok
               : Parse::Overflow;
}

// spaces* sign? then a non-empty rest: digits* ("." digits*)? (e sign? digits+)?
Parse parseFixed(std::string_view s, double& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return Parse::Invalid;
    const std::size_t intStart = i;
    i = skipDigits(s, i);
    const std::string_view intDigits = s.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fracStart = ++i;
        i = skipDigits(s, i);
        fracDigits = s.substr(fracStart, i - fracStart);
    }
    bool expNegative = false;
    std::string_view expDigits;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        const std::size_t expStart = i;
        i = skipDigits(s, i);
        expDigits = s.substr(expStart, i - expStart);
        if (expDigits.empty()) return Parse::Invalid;
    }
    if (i != s.size()) return Parse::Invalid;
    return convert(negative, intDigits, fracDigits, expNegative, expDigits, value)
               ? Parse::Ok
               : Parse::Overflow;
}

// Decodes a float text without a default: false when the default applies.
bool tryDecodeFloat(std::string_view text, char separator, double& value) {
    if (text.empty()) return false;
    if (text.size() >= 2 && text[0] == '@') {
        switch (parseFixed(text.substr(1), value)) {
            case Parse::Ok:
                return true;
            case Parse::Overflow:
                throw std::overflow_error("Floating point overflow");
            case Parse::Invalid:
                return false;
        }
    }
    return parseLocale(text, separator, value) == Parse::Ok;
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trimControl(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

bool equalUpper(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

bool TValueDecoder::parseFixedFloat(std::string_view text, double& value) {
    return parseFixed(text, value) == Parse::Ok;
}

bool TValueDecoder::parseLocaleFloat(std::string_view text, char decimalSeparator, double& value) {
    return parseLocale(text, decimalSeparator, value) == Parse::Ok;
}

double TValueDecoder::decodeFloat(std::string_view text, double defaultValue,
                                  char decimalSeparator) {
    double value;
    return tryDecodeFloat(text, decimalSeparator, value) ? value : defaultValue;
}

double TValueDecoder::decodeFloat(std::string_view text, double defaultValue) {
    return decodeFloat(text, defaultValue, systemDecimalSeparator());
}

bool TValueDecoder::parseInt(std::string_view s, int& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == s.size()) return false;
    unsigned long long magnitude = 0;
    for (; i < s.size(); ++i) {
        const int digit = hex ? hexValue(s[i]) : (isDigit(s[i]) ? s[i] - '0' : -1);
        if (digit < 0) return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        // Hexadecimal digits give the 32-bit pattern.
        const auto bits =
            static_cast<std::uint32_t>(negative ? 0u - static_cast<std::uint32_t>(magnitude)
                                                : static_cast<std::uint32_t>(magnitude));
        value = static_cast<int>(bits);
        return true;
    }
    if (negative ? magnitude > 0x80000000ull : magnitude > 0x7FFFFFFFull) return false;
    value = negative ? static_cast<int>(-static_cast<long long>(magnitude))
                     : static_cast<int>(magnitude);
    return true;
}

int TValueDecoder::decodeInt(std::string_view text, int defaultValue) {
    int value;
    return parseInt(text, value) ? value : defaultValue;
}

int TValueDecoder::decodeIntStrict(std::string_view text) {
    int value;
    if (!parseInt(text, value))
        throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

double TValueDecoder::now() {
    const QDateTime current = QDateTime::currentDateTime();
    return static_cast<double>(QDate(1899, 12, 30).daysTo(current.date())) +
           current.time().msecsSinceStartOfDay() / 86400000.0;
}

double TValueDecoder::decodeDateTime(std::string_view text, char decimalSeparator) {
    double value;
    return tryDecodeFloat(text, decimalSeparator, value) ? value : now();
}

double TValueDecoder::decodeDateTime(std::string_view text) {
    return decodeDateTime(text, systemDecimalSeparator());
}

int TValueDecoder::decodeEnum(std::string_view text, std::span<const std::string_view> names,
                              int defaultValue) {
    const std::string_view wanted = trimControl(text);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalUpper(wanted, trimControl(names[i]))) return static_cast<int>(i);
    return defaultValue;
}

char TValueDecoder::systemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 128)
        return static_cast<char>(point.at(0).unicode());
    return '.';
}
