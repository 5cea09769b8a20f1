#pragma once
// Reads one number that fills the whole text (after the blanks its grammar allows), in 8-bit
// or UTF-16 text, without allocating for texts of ordinary length. The value is left untouched
// unless the result is Ok; nothing throws.
//
// Real numbers: sign? digits* (separator digits*)? (("e" | "E") sign? digits*)?, at least one
// digit or the separator in the mantissa unless the grammar says otherwise. No thousands
// separators, no "inf" or "nan". The double is the correctly rounded value of the decimal; a
// mantissa without any digit reads as zero, as does a value too small for a double (keeping
// the sign); a value too large gives Overflow.
//
// Whole numbers: sign? (hexadecimal prefix of the grammar)? digits+, signed 32-bit; a value
// outside the grammar's range gives Overflow.
#include <QChar>
#include <QStringView>
#include <QtGlobal>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "NumberGrammar.h"

class TNumberScanner {
  public:
    enum class Result { Ok, Invalid, Overflow };

    // The separator is the bytes of the decimal separator (several for a multi-byte one;
    // empty for none). Inline: it reads every line of the large files.
    static Result scanReal(std::string_view text, std::string_view separator,
                           const TNumberGrammar& grammar, double& value) {
        return scanReal(text.data(), text.data() + text.size(), separator, grammar, value);
    }
    static Result scanReal(QStringView text, QChar separator, const TNumberGrammar& grammar,
                           double& value);

    static Result scanInt(std::string_view text, const TNumberGrammar& grammar, qint32& value);
    static Result scanInt(QStringView text, const TNumberGrammar& grammar, qint32& value);

  private:
    // Where the digits of a real number lie in its text.
    template <typename Char>
    struct RealParts {
        bool negative;
        const Char* intBegin;
        const Char* intEnd;
        const Char* fracBegin;
        const Char* fracEnd;
        bool expNegative;
        const Char* expBegin;
        const Char* expEnd;
    };

    template <typename Char>
    static bool isDigit(Char c) {
        return c >= Char('0') && c <= Char('9');
    }
    template <typename Char>
    static bool isBlank(Char c, TNumberGrammar::Blanks blanks);
    template <typename Char>
    static void trim(const Char*& b, const Char*& e, const TNumberGrammar& grammar);
    template <typename Char>
    static Result scanReal(const Char* b, const Char* e, std::basic_string_view<Char> separator,
                           const TNumberGrammar& grammar, double& value);
    template <typename Char>
    static Result scanInt(const Char* p, const Char* e, const TNumberGrammar& grammar,
                          qint32& value);

    // The rare cases, out of line: a number that std::from_chars cannot read as it stands is
    // rewritten as "[-]int[.frac][e[-]exp]" first; a value out of the double range is too
    // large or too small by the position of its first significant digit.
    // Defined for char and char16_t.
    template <typename Char>
    static Result convertRewritten(const RealParts<Char>& parts, double& value);
    template <typename Char>
    static Result outOfRange(const RealParts<Char>& parts, double& value);
};

template <typename Char>
bool TNumberScanner::isBlank(Char c, TNumberGrammar::Blanks blanks) {
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    return u <= 32 && (static_cast<std::uint64_t>(blanks) >> u & 1) != 0;
}

template <typename Char>
void TNumberScanner::trim(const Char*& b, const Char*& e, const TNumberGrammar& grammar) {
    while (b < e && isBlank(*b, grammar.leadingBlanks)) ++b;
    while (e > b && isBlank(e[-1], grammar.trailingBlanks)) --e;
}

template <typename Char>
TNumberScanner::Result TNumberScanner::scanReal(const Char* b, const Char* e,
                                                std::basic_string_view<Char> separator,
                                                const TNumberGrammar& grammar, double& value) {
    trim(b, e, grammar);
    const Char* p = b;
    const bool negative = p < e && *p == Char('-');
    const bool plus = p < e && *p == Char('+');
    if (negative || plus) ++p;
    const Char* const intBegin = p;
    while (p < e && isDigit(*p)) ++p;
    const Char* const intEnd = p;
    const Char* fracBegin = p;
    const bool hasSeparator =
        separator.size() == 1 ? p < e && *p == separator[0]
                              : !separator.empty() && std::size_t(e - p) >= separator.size() &&
                                    std::basic_string_view<Char>(p, separator.size()) == separator;
    if (hasSeparator) {
        p += separator.size();
        fracBegin = p;
        while (p < e && isDigit(*p)) ++p;
    }
    const Char* const fracEnd = p;
    const bool hasMantissa = intBegin != intEnd || hasSeparator;
    if (!hasMantissa && !grammar.emptyMantissaBeforeExponent) return Result::Invalid;
    bool exponentLetter = false;
    bool expNegative = false;
    const Char* expBegin = p;
    if (p < e && (*p == Char('e') || *p == Char('E'))) {
        exponentLetter = true;
        ++p;
        if (p < e && (*p == Char('+') || *p == Char('-'))) {
            expNegative = *p == Char('-');
            ++p;
        }
        expBegin = p;
        while (p < e && isDigit(*p)) ++p;
        if (expBegin == p && !grammar.bareExponentLetter) return Result::Invalid;
    }
    const Char* const expEnd = p;
    if (p != e || (!hasMantissa && !exponentLetter)) return Result::Invalid;

    if (intBegin == intEnd && fracBegin == fracEnd) {
        value = negative ? -0.0 : 0.0;
        return Result::Ok;
    }
    const auto parts = [&] {
        return RealParts<Char>{negative, intBegin,    intEnd,   fracBegin,
                               fracEnd,  expNegative, expBegin, expEnd};
    };
    if constexpr (std::is_same_v<Char, char>) {
        // With a one-byte separator the text is in the form std::from_chars reads once a "+"
        // and a bare exponent letter are left out and the separator, if it is not ".", is
        // replaced in a copy.
        if (separator.size() == 1) {
            const char* from = b + int(plus);
            const char* to = expBegin == expEnd ? fracEnd : e;
            char copy[64];
            if (hasSeparator && separator[0] != '.') {
                const std::size_t length = std::size_t(to - from);
                if (length > sizeof copy) return convertRewritten(parts(), value);
                std::memcpy(copy, from, length);
                copy[intEnd - from] = '.';
                from = copy;
                to = copy + length;
            }
            double result = 0;
            const auto read = std::from_chars(from, to, result);
            if (read.ec == std::errc() && read.ptr == to) {
                value = result;
                return Result::Ok;
            }
            return read.ec == std::errc::result_out_of_range ? outOfRange(parts(), value)
                                                             : Result::Invalid;
        }
    }
    return convertRewritten(parts(), value);
}
