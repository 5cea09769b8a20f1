/*
 * Holds the out-of-line parts of TNumberScanner: the rare real-number cases that the inline
 * scanReal hands over, and the whole-number scanner. convertRewritten builds a plain
 * "[-]int[.frac][e[-]exp]" copy for std::from_chars, and outOfRange decides whether a value
 * std::from_chars cannot represent overflows or becomes zero. The templates are instantiated here
 * for char and char16_t.
 */
#include "NumberScanner.h"

#include <cstdint>
#include <string>

namespace {

// Returns -1 for anything that is not 0-9, a-f or A-F, which the caller treats as an invalid
// character.
template <typename Char>
int hexDigit(Char c) {
    if (c >= Char('0') && c <= Char('9')) return int(c - Char('0'));
    if (c >= Char('a') && c <= Char('f')) return int(c - Char('a')) + 10;
    if (c >= Char('A') && c <= Char('F')) return int(c - Char('A')) + 10;
    return -1;
}

// Only digit runs are passed in, so narrowing char16_t to char loses nothing.
template <typename Char>
char* copyDigits(const Char* b, const Char* e, char* out) {
    for (; b < e; ++b) *out++ = static_cast<char>(*b);
    return out;
}

}  // namespace

template <typename Char>
TNumberScanner::Result TNumberScanner::convertRewritten(const RealParts<Char>& r, double& value) {
    char local[256];
    std::string heap;
    // The 5 extra bytes cover a sign, a leading '0', '.', 'e' and an exponent sign.
    const std::size_t length =
        std::size_t((r.intEnd - r.intBegin) + (r.fracEnd - r.fracBegin) + (r.expEnd - r.expBegin)) +
        5;
    if (length > sizeof local) heap.resize(length);
    char* const begin = length > sizeof local ? heap.data() : local;
    char* out = begin;
    if (r.negative) *out++ = '-';
    // An empty integer part gets a '0', so with separator "," the UTF-16 text "-,5e-3" becomes
    // "-0.5e-3".
    if (r.intBegin == r.intEnd) *out++ = '0';
    out = copyDigits(r.intBegin, r.intEnd, out);
    // A separator with no digits after it is dropped: "5,e2" becomes "5e2".
    if (r.fracBegin != r.fracEnd) {
        *out++ = '.';
        out = copyDigits(r.fracBegin, r.fracEnd, out);
    }
    if (r.expBegin != r.expEnd) {
        *out++ = 'e';
        if (r.expNegative) *out++ = '-';
        out = copyDigits(r.expBegin, r.expEnd, out);
    }
    double result = 0;
    const auto read = std::from_chars(begin, out, result);
    // std::from_chars must consume the whole copy; a partial read counts as Invalid.
    if (read.ec == std::errc() && read.ptr == out) {
        value = result;
        return Result::Ok;
    }
    // result_out_of_range covers both too large and too small; outOfRange decides which.
    return read.ec == std::errc::result_out_of_range ? outOfRange(r, value) : Result::Invalid;
}

template <typename Char>
TNumberScanner::Result TNumberScanner::outOfRange(const RealParts<Char>& r, double& value) {
    // value = 0.d1d2... * 10^(position + exponent), the exponent saturating far beyond the
    // double range.
    std::int64_t position = 0;
    const Char* q = r.intBegin;
    while (q < r.intEnd && *q == Char('0')) ++q;
    if (q < r.intEnd) {
        // For "00123e400" the position is 3, the number of integer digits after the leading zeros.
        position = r.intEnd - q;
    } else {
        q = r.fracBegin;
        while (q < r.fracEnd && *q == Char('0')) ++q;
        // With no significant integer digit, the position is minus the leading zeros of the
        // fraction: "0.00012" gives -3.
        position = -(q - r.fracBegin);
    }
    std::int64_t exponent = 0;
    // Accumulation stops once the exponent reaches 1e12, which keeps the int64 from wrapping on
    // very long exponent digit runs.
    for (const Char* d = r.expBegin; d < r.expEnd && exponent < 1'000'000'000'000; ++d)
        exponent = exponent * 10 + (*d - Char('0'));
    // "123e400" gives 3 + 400 = 403 > 0, so Overflow; "0.00012e-400" gives -3 - 400 = -403, so
    // zero.
    if (position + (r.expNegative ? -exponent : exponent) > 0) return Result::Overflow;
    // An underflow keeps the sign of the text.
    value = r.negative ? -0.0 : 0.0;
    return Result::Ok;
}

// Instantiated here because the inline scanReal in the header calls these templates for char and
// char16_t.
template TNumberScanner::Result TNumberScanner::convertRewritten(const RealParts<char>&, double&);
template TNumberScanner::Result TNumberScanner::convertRewritten(const RealParts<char16_t>&,
                                                                 double&);
template TNumberScanner::Result TNumberScanner::outOfRange(const RealParts<char>&, double&);
template TNumberScanner::Result TNumberScanner::outOfRange(const RealParts<char16_t>&, double&);

template <typename Char>
TNumberScanner::Result TNumberScanner::scanInt(const Char* p, const Char* e,
                                               const TNumberGrammar& grammar, qint32& value) {
    // Trimming applies the grammar's leading and trailing blank sets before the sign is looked
    // for.
    trim(p, e, grammar);
    bool negative = false;
    if (p < e && (*p == Char('+') || *p == Char('-'))) {
        negative = *p == Char('-');
        ++p;
    }
    bool hex = false;
    // "$" or "x" is a one-character prefix; "0x" needs two characters, so a lone "0" stays
    // decimal.
    if (p < e && ((grammar.dollarHex && *p == Char('$')) ||
                  (grammar.letterXHex && (*p == Char('x') || *p == Char('X'))))) {
        hex = true;
        ++p;
    } else if (grammar.zeroXHex && e - p >= 2 && p[0] == Char('0') &&
               (p[1] == Char('x') || p[1] == Char('X'))) {
        hex = true;
        p += 2;
    }
    // The text must have digits after the sign and prefix: "", "-" and "$" are Invalid.
    if (p == e) return Result::Invalid;
    const bool pattern = hex && grammar.hexBitPattern;
    // The negative limit is one larger so that "-2147483648" fits; a bit pattern may use all 32
    // bits.
    const std::uint64_t limit = pattern ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; p < e; ++p) {
        const int digit = hex ? hexDigit(*p) : (isDigit(*p) ? int(*p - Char('0')) : -1);
        if (digit < 0) return Result::Invalid;
        // After an overflow the remaining characters are still checked, so "99999999999z" is
        // Invalid rather than Overflow; the magnitude stops growing, so it cannot wrap.
        if (!overflow) {
            magnitude = magnitude * (hex ? 16 : 10) + std::uint64_t(digit);
            overflow = magnitude > limit;
        }
    }
    if (overflow) return Result::Overflow;
    if (pattern) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        // Negation is modulo 2^32: "-$1" and "$FFFFFFFF" both give -1.
        value = static_cast<qint32>(negative ? 0u - bits : bits);
    } else {
        // Negating in 64 bits keeps -2147483648 representable before the narrowing cast.
        value = static_cast<qint32>(negative ? -std::int64_t(magnitude) : std::int64_t(magnitude));
    }
    return Result::Ok;
}

TNumberScanner::Result TNumberScanner::scanReal(QStringView text, QChar separator,
                                                const TNumberGrammar& grammar, double& value) {
    // The UTF-16 path always has a one-unit separator and goes through convertRewritten.
    const char16_t sep = separator.unicode();
    return scanReal(text.utf16(), text.utf16() + text.size(), std::u16string_view(&sep, 1), grammar,
                    value);
}

TNumberScanner::Result TNumberScanner::scanInt(std::string_view text, const TNumberGrammar& grammar,
                                               qint32& value) {
    return scanInt(text.data(), text.data() + text.size(), grammar, value);
}

TNumberScanner::Result TNumberScanner::scanInt(QStringView text, const TNumberGrammar& grammar,
                                               qint32& value) {
    return scanInt(text.utf16(), text.utf16() + text.size(), grammar, value);
}
