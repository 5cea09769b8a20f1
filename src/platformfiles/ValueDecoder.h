#pragma once
// Turns the text of a stored value (8-bit, as the loader keeps it; an absent key is an empty
// text) into a number, flag, date-time or enumeration index. Every decoder gives its default
// for a text it cannot read, except where noted.
#include <span>
#include <string_view>

class TValueDecoder {
  public:
    // "@" followed by the fixed notation (always "."), or the locale notation with the given
    // decimal separator (blanks around allowed). Throws std::overflow_error for a value beyond
    // the double range in the "@" notation; gives the default for one in the locale notation.
    static double decodeFloat(std::string_view text, double defaultValue, char decimalSeparator);
    // The same with the user's regional decimal separator (TDecimalSeparator::systemByte()).
    static double decodeFloat(std::string_view text, double defaultValue);

    // Signed 32-bit: leading blanks, optional sign, decimal digits, or hexadecimal digits after
    // "$", "x", "X", "0x" or "0X"; nothing after the digits.
    static int decodeInt(std::string_view text, int defaultValue);
    // Throws std::invalid_argument "'<text>' is not a valid integer value" instead.
    static int decodeIntStrict(std::string_view text);

    static bool decodeFlag(std::string_view text) { return text == "1"; }
    static bool decodeFlagOr(std::string_view text, bool defaultValue) {
        return text.empty() ? defaultValue : text == "1";
    }
    static bool decodeNotZero(std::string_view text) { return text != "0"; }

    // Days since 30 December 1899, the time of day as the fraction; the current local date
    // and time when the text does not decode.
    static double decodeDateTime(std::string_view text, char decimalSeparator);
    static double decodeDateTime(std::string_view text);
    static double now();

    // Index of the first name equal to the text, blanks and control characters at both ends
    // ignored and ASCII letter case folded; the default when none is.
    static int decodeEnum(std::string_view text, std::span<const std::string_view> names,
                          int defaultValue);

    static bool parseFixedFloat(std::string_view text, double& value);
    static bool parseLocaleFloat(std::string_view text, char decimalSeparator, double& value);
    static bool parseInt(std::string_view text, int& value);
};
