/*
 * Table tests for TNumberConversion. strToInt reads a 32-bit signed whole number with optional
 * leading spaces or tabs, a sign, and a $ or 0x hex prefix; it rejects trailing text and values
 * out of range. strToReal reads a decimal real using the separator the caller passes. For every
 * rejected text, the output variable must keep its earlier value.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <limits>

#include "common/NumberConversion.h"

namespace {
struct IntCase {
    const char* text;
    bool ok;
    qint32 value;
};

TEST(NumberConversion, StrictInteger) {
    // Hex is read as a signed value, not a bit pattern, so "$7FFFFFFF" fits but "$80000000" is
    // rejected. The sign comes before the prefix, as in "-$10" giving -16.
    const IntCase cases[] = {
        {"0", true, 0},
        {"1000", true, 1000},
        {"  42", true, 42},
        {"\t7", true, 7},
        {"+5", true, 5},
        {"-17", true, -17},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<qint32>::min()},
        {"$FF", true, 255},
        {"0x1f", true, 31},
        {"0X10", true, 16},
        {"-$10", true, -16},
        {"$7FFFFFFF", true, 2147483647},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"12 ", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"1,000", false, 0},
        {"12a", false, 0},
        {"$FG", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$80000000", false, 0},
        {"99999999999999999999", false, 0},
        {"+-1", false, 0},
        {"- 1", false, 0},
    };
    for (const IntCase& c : cases) {
        // 12345 is the sentinel: a failing call that wrote anything would show up in the value
        // check.
        qint32 value = 12345;
        const bool ok = TNumberConversion::strToInt(QString::fromLatin1(c.text), value);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 12345) << '"' << c.text << '"';
    }
}

struct RealCase {
    const char* text;
    char separator;
    bool ok;
    double value;
};

TEST(NumberConversion, LocaleReal) {
    const double huge = std::numeric_limits<double>::max();
    // Only the given separator counts as the decimal point, so "1,5" fails with '.' and "1.5"
    // fails with ','. Reals accept blanks at both ends, unlike integers. Underflow such as
    // "1e-400" reads as 0, but "1e309" fails.
    const RealCase cases[] = {
        {"10000", '.', true, 10000},
        {"  1.5  ", '.', true, 1.5},
        {"-0.25", '.', true, -0.25},
        {"+3", '.', true, 3},
        {".5", '.', true, 0.5},
        {"5.", '.', true, 5},
        {"1e3", '.', true, 1000},
        {"2.5E-2", '.', true, 0.025},
        {"1E+2", '.', true, 100},
        {"1.7976931348623157e308", '.', true, huge},
        {"1e-400", '.', true, 0},
        {"000000000000000000000000000001", '.', true, 1},
        {"1,5", ',', true, 1.5},
        {"-12,75e1", ',', true, -127.5},
        {"", '.', false, 0},
        {"  ", '.', false, 0},
        {"-", '.', false, 0},
        {"e5", '.', false, 0},
        {"1e", '.', false, 0},
        {"1e+", '.', false, 0},
        {"1.2.3", '.', false, 0},
        {"1,5", '.', false, 0},
        {"1.5", ',', false, 0},
        {"1,000.5", '.', false, 0},
        {"1 000", '.', false, 0},
        {"12abc", '.', false, 0},
        {"0x10", '.', false, 0},
        {"inf", '.', false, 0},
        {"nan", '.', false, 0},
        {"1e309", '.', false, 0},
        {"-1e99999999999", '.', false, 0},
    };
    for (const RealCase& c : cases) {
        double value = 777;
        const bool ok =
            TNumberConversion::strToReal(QString::fromLatin1(c.text), QChar(c.separator), value);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << "\" with '" << c.separator << "'";
        // EXPECT_DOUBLE_EQ allows a few ulps of difference, so these checks pin values but not
        // exact bits.
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : 777) << '"' << c.text << '"';
    }
}

TEST(NumberConversion, LoneSeparatorReadsAsZero) {
    double value = 1;
    // A separator with no digits around it reads as zero.
    ASSERT_TRUE(TNumberConversion::strToReal(u".", u'.', value));
    EXPECT_EQ(value, 0);
    value = 1;
    // "-,e2" shows that an exponent may follow the lone separator and that the minus sign is kept.
    // The result is -0, which compares equal to 0, so signbit is what tells it apart.
    ASSERT_TRUE(TNumberConversion::strToReal(u"-,e2", u',', value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(std::signbit(value));
}
}  // namespace
