/*
 * Tests TNumberScanner under TNumberGrammar options: which blanks may lead or trail, a bare
 * exponent letter, a mantissa left out before the exponent, and three hex prefixes. Most texts go
 * through both the 8-bit reader and the UTF-16 reader, which must agree on the Result and on the
 * value bit for bit. A text that is not Ok must leave the value as it was. Random round trips and
 * texts hundreds of digits long check that each conversion lands on the nearest double.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "common/NumberScanner.h"

namespace {

using Blanks = TNumberGrammar::Blanks;
using Result = TNumberScanner::Result;

// Turns a Result into a name so mismatches print readably; anything that is neither Ok nor Invalid
// prints as Overflow.
std::string show(Result r) {
    return r == Result::Ok ? "Ok" : r == Result::Invalid ? "Invalid" : "Overflow";
}

// Compares raw bits rather than using ==, so -0.0 and 0.0 count as different. The signed-zero
// cases depend on this.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The same text through the 8-bit and the UTF-16 reader must give the same result and value.
Result scanRealBoth(std::string_view text, char separator, const TNumberGrammar& grammar,
                    double& value) {
    // Both outputs start at 777, so the bit check also proves that a failing scan leaves both
    // readers' outputs alone.
    double narrow = 777, wide = 777;
    const Result r8 =
        TNumberScanner::scanReal(text, std::string_view(&separator, 1), grammar, narrow);
    const Result r16 = TNumberScanner::scanReal(
        QString::fromLatin1(text.data(), qsizetype(text.size())), QChar(separator), grammar, wide);
    EXPECT_EQ(show(r8), show(r16)) << '"' << text << '"';
    EXPECT_TRUE(sameBits(narrow, wide)) << '"' << text << "\" " << narrow << " / " << wide;
    // Hands back the 8-bit reader's result and value; the UTF-16 reader is only checked for
    // agreement.
    value = narrow;
    return r8;
}

Result scanIntBoth(std::string_view text, const TNumberGrammar& grammar, qint32& value) {
    qint32 narrow = 12345, wide = 12345;
    const Result r8 = TNumberScanner::scanInt(text, grammar, narrow);
    const Result r16 = TNumberScanner::scanInt(
        QString::fromLatin1(text.data(), qsizetype(text.size())), grammar, wide);
    EXPECT_EQ(show(r8), show(r16)) << '"' << text << '"';
    EXPECT_EQ(narrow, wide) << '"' << text << '"';
    value = narrow;
    return r8;
}

// All options are off, so no blanks, no hex prefix, no bare exponent and no missing mantissa are
// accepted.
const TNumberGrammar Strict{};
const TNumberGrammar LeadSpaces{.leadingBlanks = Blanks::Spaces};
const TNumberGrammar LeadSpacesTabs{.leadingBlanks = Blanks::SpacesAndTabs};
// Going by the cases, control blanks cover bytes 0x01 to 0x1f and space, but not 0x7f.
const TNumberGrammar LeadControls{.leadingBlanks = Blanks::Controls};
const TNumberGrammar TrailControls{.trailingBlanks = Blanks::Controls};
const TNumberGrammar BareExponent{.bareExponentLetter = true};
const TNumberGrammar NoMantissa{.emptyMantissaBeforeExponent = true};

struct RealCase {
    const TNumberGrammar* grammar;
    const char* text;
    Result result;
    double value;
};

TEST(NumberScanner, RealGrammarOptions) {
    const double unread = 777;
    // "-.e" gives -0.0 because an empty mantissa is zero and keeps its sign. "1000e-326" gives
    // 1e-323 rather than 0 because mantissa and exponent are combined before the range is judged.
    // "1e99999x" is Invalid, not Overflow, because trailing junk decides first.
    const RealCase cases[] = {
        // Blanks: only those of the grammar, only at the end the grammar names.
        {&Strict, " 1", Result::Invalid, unread},
        {&Strict, "1 ", Result::Invalid, unread},
        {&LeadSpaces, "  1", Result::Ok, 1},
        {&LeadSpaces, "\t1", Result::Invalid, unread},
        {&LeadSpaces, "1 ", Result::Invalid, unread},
        {&LeadSpacesTabs, "\t 1", Result::Ok, 1},
        {&LeadSpacesTabs, "\r1", Result::Invalid, unread},
        {&LeadControls, "\x01\x1f\r 1", Result::Ok, 1},
        {&LeadControls,
         "\x7f"
         "1",
         Result::Invalid, unread},
        {&LeadControls, "1\n", Result::Invalid, unread},
        {&TrailControls, "1\r\n", Result::Ok, 1},
        {&TrailControls, " 1", Result::Invalid, unread},
        {&TrailControls, "\t", Result::Invalid, unread},
        // An exponent letter without digits.
        {&Strict, "2e", Result::Invalid, unread},
        {&BareExponent, "2e", Result::Ok, 2},
        {&BareExponent, "2E+", Result::Ok, 2},
        {&BareExponent, "-.e", Result::Ok, -0.0},
        {&BareExponent, "2ex", Result::Invalid, unread},
        {&BareExponent, "e", Result::Invalid, unread},
        // A mantissa left out before an exponent.
        {&Strict, "E5", Result::Invalid, unread},
        {&NoMantissa, "E5", Result::Ok, 0},
        {&NoMantissa, "-e2", Result::Ok, -0.0},
        {&NoMantissa, "e", Result::Invalid, unread},
        {&NoMantissa, "-", Result::Invalid, unread},
        {&NoMantissa, "", Result::Invalid, unread},
        // Out of range: too large is an overflow, too small a zero of the same sign.
        {&Strict, "1e309", Result::Overflow, unread},
        {&Strict, "-0.001e312", Result::Overflow, unread},
        {&Strict, "-1e-400", Result::Ok, -0.0},
        {&Strict, "1000e-326", Result::Ok, 1e-323},
        {&Strict, "0e99999", Result::Ok, 0},
        {&Strict, "1e99999x", Result::Invalid, unread},
    };
    for (const RealCase& c : cases) {
        double value = unread;
        const Result r = scanRealBoth(c.text, '.', *c.grammar, value);
        EXPECT_EQ(show(r), show(c.result)) << '"' << c.text << '"';
        EXPECT_TRUE(sameBits(value, c.value)) << '"' << c.text << "\" gave " << value;
    }
}

const TNumberGrammar Dollar{.dollarHex = true};
const TNumberGrammar LetterX{.letterXHex = true};
const TNumberGrammar ZeroX{.zeroXHex = true};
const TNumberGrammar DollarBits{.dollarHex = true, .hexBitPattern = true};

struct IntCase {
    const TNumberGrammar* grammar;
    const char* text;
    Result result;
    qint32 value;
};

TEST(NumberScanner, WholeNumberGrammarOptions) {
    const qint32 unread = 12345;
    const qint32 min = std::numeric_limits<qint32>::min();
    // Without hexBitPattern, "$80000000" is +2^31 and overflows, while "-$80000000" fits as the
    // minimum. With hexBitPattern, the digits form a 32-bit pattern: $FFFFFFFF is -1 and a minus
    // makes it 1. Anything past 32 bits still overflows, and decimal text is unaffected, so
    // "2147483648" overflows.
    const IntCase cases[] = {
        {&Strict, "$1F", Result::Invalid, unread},
        {&Strict, "x1F", Result::Invalid, unread},
        {&Strict, "0x1F", Result::Invalid, unread},
        {&Strict, "1 ", Result::Invalid, unread},
        {&TrailControls, "1\t", Result::Ok, 1},
        {&Dollar, "$1F", Result::Ok, 31},
        {&Dollar, "x1F", Result::Invalid, unread},
        {&LetterX, "X1f", Result::Ok, 31},
        {&LetterX, "$1f", Result::Invalid, unread},
        {&ZeroX, "-0X1f", Result::Ok, -31},
        {&ZeroX, "0x", Result::Invalid, unread},
        {&ZeroX, "0", Result::Ok, 0},
        // Hexadecimal digits in the signed range, or as a 32-bit pattern.
        {&Dollar, "$7FFFFFFF", Result::Ok, 2147483647},
        {&Dollar, "$80000000", Result::Overflow, unread},
        {&Dollar, "-$80000000", Result::Ok, min},
        {&DollarBits, "$80000000", Result::Ok, min},
        {&DollarBits, "$FFFFFFFF", Result::Ok, -1},
        {&DollarBits, "-$FFFFFFFF", Result::Ok, 1},
        {&DollarBits, "$100000000", Result::Overflow, unread},
        {&DollarBits, "2147483648", Result::Overflow, unread},
        // An overflow is told from a text that is no number at all.
        {&Strict, "-2147483649", Result::Overflow, unread},
        {&Strict, "99999999999x", Result::Invalid, unread},
    };
    // The sentinel 12345 in each failing row pins that nothing was written.
    for (const IntCase& c : cases) {
        qint32 value = unread;
        const Result r = scanIntBoth(c.text, *c.grammar, value);
        EXPECT_EQ(show(r), show(c.result)) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(NumberScanner, SeparatorOfSeveralBytesOrNone) {
    struct Case {
        std::string_view separator;
        std::string_view text;
        bool ok;
        double value;
    };
    // The separator here is two bytes. "1\xC2" holds only its first byte and is rejected. An empty
    // separator allows no fraction at all, so "1.5" fails.
    const Case cases[] = {
        {"\xC2\xB7",
         "-1\xC2\xB7"
         "5e1",
         true, -15},  // U+00B7 in UTF-8
        {"\xC2\xB7",
         "\xC2\xB7"
         "25",
         true, 0.25},
        {"\xC2\xB7", "1\xC2", false, 0},
        {"\xC2\xB7", "1.5", false, 0},
        {"", "15", true, 15},
        {"", "1.5", false, 0},
    };
    for (const Case& c : cases) {
        double value = 777;
        // Only the 8-bit reader is used, since its separator is a byte string that may be several
        // bytes long.
        const bool ok = TNumberScanner::scanReal(c.text, c.separator, Strict, value) == Result::Ok;
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 777) << '"' << c.text << '"';
    }
}

TEST(NumberScanner, RewrittenTextsReadToTheNearestDouble) {
    // A "+", a comma or UTF-16 text makes the scanner rewrite the number before converting it;
    // 17 significant digits name exactly one double, over the whole range.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 20000; ++i) {
        double v;
        // Raw 64-bit patterns reach every exponent, subnormals and both signs. The fixed seed
        // makes a failure repeatable.
        const std::uint64_t bits = rng();
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs are skipped because the scanner does not accept "inf" or "nan" text.
        if (!std::isfinite(v)) continue;
        char text[40];
        // "%+.16e" writes a sign, one digit, the point and 16 more digits, which is 17 significant
        // digits.
        std::snprintf(text, sizeof text, "%+.16e", v);
        double back = 0;
        ASSERT_EQ(scanRealBoth(text, '.', Strict, back), Result::Ok) << text;
        ASSERT_TRUE(sameBits(back, v)) << text;
        *std::strchr(text, '.') = ',';
        ASSERT_EQ(scanRealBoth(text, ',', Strict, back), Result::Ok) << text;
        ASSERT_TRUE(sameBits(back, v)) << text;
    }
}

TEST(NumberScanner, TextsLongerThanAnyBufferReadAlike) {
    // 1.5 with hundreds of zeros before and after it, and 2^-1074 written out in full.
    const std::string zeros(600, '0');
    // First text: 1,5 padded with 600 zeros on each side. Second: 15 x 10^-602 times 10^601, which
    // is 1.5. Third: 15 x 10^600 times 10^-601, which is also 1.5.
    const std::string texts[] = {"+" + zeros + "1,5" + zeros, "0," + zeros + "15e601",
                                 "+15" + zeros + "," + zeros + "e-601"};
    for (const std::string& text : texts) {
        double value = 0;
        ASSERT_EQ(scanRealBoth(text, ',', Strict, value), Result::Ok) << text.size();
        EXPECT_EQ(value, 1.5) << text.size();
    }
    char exact[1200];
    // 1100 digits after the point is more than the exact decimal form of 2^-1074 needs, so the
    // text names that value exactly.
    const int n =
        std::snprintf(exact, sizeof exact, "%.1100e", std::numeric_limits<double>::denorm_min());
    ASSERT_GT(n, 1100);
    double value = 0;
    // In %e output, index 1 holds the point after the single leading digit; it becomes the comma
    // the scan expects.
    exact[1] = ',';
    ASSERT_EQ(scanRealBoth(exact, ',', Strict, value), Result::Ok);
    EXPECT_EQ(value, std::numeric_limits<double>::denorm_min());
}

}  // namespace
