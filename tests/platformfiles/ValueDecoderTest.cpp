/*
 * Checks the static decoders of TValueDecoder that turn stored text into doubles, ints, flags,
 * enum indices and date-times. Each case table runs under SCOPED_TRACE so a failure names its
 * input. Float text has two notations. Text beginning with "@" is always read with "." and must be
 * a complete number, and it throws overflow_error when the value is out of range. Other text uses
 * the given separator, tolerates surrounding whitespace, and falls back to the default for
 * anything it cannot read.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platformfiles/ValueDecoder.h"

namespace {

// Chosen to differ from every expected result, so a fallback can never be mistaken for a decoded
// value.
constexpr double kDefault = -99.0;

TEST(ValueDecoderTest, DecodeFloat) {
    struct Case {
        std::string_view text;
        char separator;
        double expected;
    };
    const Case cases[] = {
        {"", '.', kDefault},
        {"@1.5", '.', 1.5},
        {"@1.5", ',', 1.5},         // "@" is always "."
        {"@  -2.5e3", ',', -2500},  // leading spaces, sign, exponent
        {"@+.5", '.', 0.5},
        {"@E5", '.', 0},           // empty mantissa
        {"@1.5 ", '.', kDefault},  // nothing may follow
        {"@1,5", ',', kDefault},
        {"@", '.', kDefault},  // a lone "@" is read in the locale notation
        {"@-", '.', kDefault},
        {"@1e", '.', kDefault},  // the "@" exponent needs a digit
        {"@1e-400", '.', 0},
        {"1,5", ',', 1.5},
        {"1,5", '.', kDefault},
        {"1.5", ',', kDefault},
        {"  -12.5  ", '.', -12.5},
        {"\t7\r", '.', 7},
        {"2e", '.', 2},  // the locale notation takes a bare exponent letter
        {"+.5E+1", '.', 5},
        {".", '.', 0},
        {"-", '.', kDefault},
        {"E5", '.', kDefault},
        {"1 2", '.', kDefault},
        {"1e999", '.', kDefault},  // too large: the default in the locale notation
        {"INF", '.', kDefault},
        {"NAN", '.', kDefault},
        {"0x10", '.', kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with '" + c.separator + "'");
        // EXPECT_DOUBLE_EQ allows for rounding in results such as -2.5e3 and 0.5.
        EXPECT_DOUBLE_EQ(TValueDecoder::decodeFloat(c.text, kDefault, c.separator), c.expected);
    }
    // The same text without "@" gives the default; with "@" an out-of-range value throws instead.
    EXPECT_THROW(TValueDecoder::decodeFloat("@1e999", kDefault, '.'), std::overflow_error);
    // Also throws for a negative value with a ',' separator, since the "@" notation ignores the
    // separator.
    EXPECT_THROW(TValueDecoder::decodeFloat("@-1.8e308", kDefault, ','), std::overflow_error);
    // The largest finite double decodes exactly and does not throw, so overflow starts only beyond
    // it.
    EXPECT_EQ(TValueDecoder::decodeFloat("@1.7976931348623157e308", 0, '.'),
              std::numeric_limits<double>::max());
}

TEST(ValueDecoderTest, DecodeInt) {
    struct Case {
        std::string_view text;
        int expected;
    };
    // A "$", "x", "X", "0x" or "0X" prefix means hex, after an optional sign. Only leading
    // whitespace is allowed. A value outside 32-bit signed range, such as "2147483648" or
    // "$100000000", gives the default.
    const Case cases[] = {
        {"12", 12},
        {" 12", 12},
        {"12 ", -1},
        {"", -1},
        {"+7", 7},
        {"-2147483648", -2147483648},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"$10", 16},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$7FFFFFFF", 2147483647},
        {"$100000000", -1},
        {"$", -1},
        {"0x", -1},
        {"1.0", -1},
        {"1e3", -1},
        {"12a", -1},
        {"--1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TValueDecoder::decodeInt(c.text, -1), c.expected);
    }
    // Leading spaces are accepted here too; a bad value throws instead of falling back.
    EXPECT_EQ(TValueDecoder::decodeIntStrict(" -5"), -5);
    // Uses try and catch rather than EXPECT_THROW so that the message text can be compared.
    try {
        TValueDecoder::decodeIntStrict("12x");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'12x' is not a valid integer value");
    }
}

TEST(ValueDecoderTest, Flags) {
    struct Case {
        std::string_view text;
        bool flag, flagOrTrue, flagOrFalse, notZero;
    };
    // decodeFlag is true only for exactly "1". decodeFlagOr returns its fallback only for empty
    // text and is otherwise true only for "1". decodeNotZero is false only for exactly "0", so
    // "00" and " 1" count as set.
    const Case cases[] = {
        {"1", true, true, true, true},     {"0", false, false, false, false},
        {"", false, true, false, true},    {"true", false, false, false, true},
        {"T", false, false, false, true},  {" 1", false, false, false, true},
        {"00", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TValueDecoder::decodeFlag(c.text), c.flag);
        EXPECT_EQ(TValueDecoder::decodeFlagOr(c.text, true), c.flagOrTrue);
        EXPECT_EQ(TValueDecoder::decodeFlagOr(c.text, false), c.flagOrFalse);
        EXPECT_EQ(TValueDecoder::decodeNotZero(c.text), c.notZero);
    }
}

TEST(ValueDecoderTest, DecodeEnum) {
    // " Flat\t" still matches "flat", so whitespace is trimmed on the names as well as on the
    // text. Matching ignores case, and an inner space as in "Lo ng" does not match, giving the
    // fallback 7.
    constexpr std::array<std::string_view, 3> names{"Long", "Short", " Flat\t"};
    struct Case {
        std::string_view text;
        int expected;
    };
    const Case cases[] = {
        {"Long", 0},   {"  short\t", 1}, {"SHORT", 1}, {"flat", 2},
        {"Shorts", 7}, {"", 7},          {"Lo ng", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TValueDecoder::decodeEnum(c.text, names, 7), c.expected);
    }
}

TEST(ValueDecoderTest, DateTimeDefaultsToNow) {
    // An "@" value is taken as it stands; the empty and unreadable texts below both give the
    // current time instead.
    EXPECT_DOUBLE_EQ(TValueDecoder::decodeDateTime("@45000.25", '.'), 45000.25);
    const double before = TValueDecoder::now();
    const double decoded = TValueDecoder::decodeDateTime("", '.');
    const double garbled = TValueDecoder::decodeDateTime("yesterday", '.');
    const double after = TValueDecoder::now();
    EXPECT_GE(decoded, before);
    EXPECT_LE(garbled, after);
    // The unreadable text is decoded after the empty one, so its time cannot be earlier.
    EXPECT_GE(garbled, decoded);
    // Days since 30 December 1899: any date of this century lies between these.
    EXPECT_GT(before, 36526.0);  // 1 January 2000
    EXPECT_LT(before, 73051.0);  // 1 January 2100
}

}  // namespace
