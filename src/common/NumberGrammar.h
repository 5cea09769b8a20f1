#pragma once
// What TNumberScanner accepts around and inside a number's digits. A default-constructed
// grammar is the strictest: no blanks, a mantissa of at least one digit or the separator, an
// exponent letter only with digits, decimal whole numbers in the signed 32-bit range.
// Every number may start with one "+" or "-".
#include <cstdint>

struct TNumberGrammar {
    // Which characters are skipped at an end of the text: none, " ", " " and tab, or every
    // code up to 32 (controls and NUL included). Each value is its set of codes, one bit each.
    enum class Blanks : std::uint64_t {
        None = 0,
        Spaces = std::uint64_t(1) << ' ',
        SpacesAndTabs = std::uint64_t(1) << ' ' | std::uint64_t(1) << '\t',
        Controls = (std::uint64_t(1) << 33) - 1,
    };
    Blanks leadingBlanks = Blanks::None;
    Blanks trailingBlanks = Blanks::None;

    // Real numbers: "2e" and "2e-" read as 2 (an exponent letter without digits is ignored).
    bool bareExponentLetter = false;
    // Real numbers: the mantissa may be left out before an exponent, "E5" and "-e2" reading as
    // zero.
    bool emptyMantissaBeforeExponent = false;

    // Whole numbers: hexadecimal digits after "$", after "x" or "X", after "0x" or "0X".
    bool dollarHex = false;
    bool letterXHex = false;
    bool zeroXHex = false;
    // Whole numbers: hexadecimal digits give any 32-bit pattern ("$FFFFFFFF" is -1), negated
    // by a "-"; otherwise they keep to the signed range as decimal digits do.
    bool hexBitPattern = false;
};
