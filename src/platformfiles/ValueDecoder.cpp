/*
 * Decodes the stored 8-bit texts of values through TNumberScanner, using one of three grammars.
 * Floats pass through tryDecodeFloat, which picks the "@" fixed notation or the locale notation;
 * the public float and date-time decoders differ only in what they give when it fails. Integers go
 * through parseInt, and enumerations compare trimmed, case-folded texts against a list of names.
 */
#include "ValueDecoder.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <stdexcept>
#include <string>

#include "common/DecimalSeparator.h"
#include "common/NumberScanner.h"

namespace {

using Blanks = TNumberGrammar::Blanks;
using Result = TNumberScanner::Result;

// "@" notation (after the "@"): leading spaces only, "." as separator, the mantissa may be
// left out before an exponent, which needs digits.
constexpr TNumberGrammar FixedGrammar{.leadingBlanks = Blanks::Spaces,
                                      .emptyMantissaBeforeExponent = true};

// Locale notation: blanks and control characters around, a bare exponent letter ignored.
constexpr TNumberGrammar LocaleGrammar{.leadingBlanks = Blanks::Controls,
                                       .trailingBlanks = Blanks::Controls,
                                       .bareExponentLetter = true};

// Leading spaces only, and hexadecimal digits after any of the prefixes listed in decodeInt's
// description.
constexpr TNumberGrammar IntGrammar{.leadingBlanks = Blanks::Spaces,
                                    .dollarHex = true,
                                    .letterXHex = true,
                                    .zeroXHex = true,
                                    .hexBitPattern = true};

// The separator is always ".", so "@" texts read the same whatever the regional settings are.
Result scanFixed(std::string_view text, double& value) {
    return TNumberScanner::scanReal(text, ".", FixedGrammar, value);
}

// The separator byte is viewed in place as a one-character string; the view lives only for this
// call.
Result scanLocale(std::string_view text, char separator, double& value) {
    return TNumberScanner::scanReal(text, std::string_view(&separator, 1), LocaleGrammar, value);
}

// Decodes a float text without a default: false when the default applies.
bool tryDecodeFloat(std::string_view text, char separator, double& value) {
    // An absent key arrives as an empty text and gets the caller's default.
    if (text.empty()) return false;
    // A lone "@" is not treated as fixed notation; it is left to the locale scanner.
    if (text.size() >= 2 && text[0] == '@') {
        switch (scanFixed(text.substr(1), value)) {
            case Result::Ok:
                return true;
            case Result::Overflow:
                // Only the "@" notation throws on overflow; in the locale path below, anything but
                // Ok gives the default.
                throw std::overflow_error("Floating point overflow");
            case Result::Invalid:
                // An invalid "@" text is not retried in the locale notation: "@1,5" gives the
                // default.
                return false;
        }
    }
    return scanLocale(text, separator, value) == Result::Ok;
}

// Every byte up to 32 (space and the control codes) is a blank; the unsigned cast keeps bytes of
// 128 and above as text.
std::string_view trimControl(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// Only ASCII letters are folded, so "daily" equals "DAILY", while other bytes must match exactly.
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
    return scanFixed(text, value) == Result::Ok;
}

bool TValueDecoder::parseLocaleFloat(std::string_view text, char decimalSeparator, double& value) {
    return scanLocale(text, decimalSeparator, value) == Result::Ok;
}

double TValueDecoder::decodeFloat(std::string_view text, double defaultValue,
                                  char decimalSeparator) {
    double value;
    // value is read only when tryDecodeFloat returned true, which is the only case in which it was
    // set.
    return tryDecodeFloat(text, decimalSeparator, value) ? value : defaultValue;
}

double TValueDecoder::decodeFloat(std::string_view text, double defaultValue) {
    return decodeFloat(text, defaultValue, TDecimalSeparator::systemByte());
}

bool TValueDecoder::parseInt(std::string_view text, int& value) {
    return TNumberScanner::scanInt(text, IntGrammar, value) == Result::Ok;
}

int TValueDecoder::decodeInt(std::string_view text, int defaultValue) {
    int value;
    return parseInt(text, value) ? value : defaultValue;
}

int TValueDecoder::decodeIntStrict(std::string_view text) {
    int value;
    // For example "12a" throws "'12a' is not a valid integer value".
    if (!parseInt(text, value))
        throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

double TValueDecoder::now() {
    const QDateTime current = QDateTime::currentDateTime();
    // Whole days since 30 December 1899 plus the fraction of the day elapsed: 31 December 1899 at
    // 06:00 gives 1 + 21600000 / 86400000 = 1.25.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(current.date())) +
           current.time().msecsSinceStartOfDay() / 86400000.0;
}

double TValueDecoder::decodeDateTime(std::string_view text, char decimalSeparator) {
    double value;
    // A text that does not decode, including an absent key, gives the current moment rather than
    // 0.
    return tryDecodeFloat(text, decimalSeparator, value) ? value : now();
}

double TValueDecoder::decodeDateTime(std::string_view text) {
    return decodeDateTime(text, TDecimalSeparator::systemByte());
}

int TValueDecoder::decodeEnum(std::string_view text, std::span<const std::string_view> names,
                              int defaultValue) {
    const std::string_view wanted = trimControl(text);
    // Both sides are trimmed; if names repeat, the first index wins.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalUpper(wanted, trimControl(names[i]))) return static_cast<int>(i);
    return defaultValue;
}
