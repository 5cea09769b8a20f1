/*
 * Wraps TNumberScanner with two fixed grammars and turns its result into a yes or no; also writes
 * doubles as their shortest round-trip text.
 */
#include "NumberConversion.h"

#include <charconv>

#include "DecimalSeparator.h"
#include "NumberScanner.h"

namespace {

using Blanks = TNumberGrammar::Blanks;

// hexBitPattern stays false, so "$FFFFFFFF" exceeds the signed limit and strToInt returns false
// instead of giving -1.
constexpr TNumberGrammar IntGrammar{
    .leadingBlanks = Blanks::SpacesAndTabs, .dollarHex = true, .zeroXHex = true};

// Reals allow spaces and tabs at both ends, but whole numbers allow them only in front.
constexpr TNumberGrammar RealGrammar{.leadingBlanks = Blanks::SpacesAndTabs,
                                     .trailingBlanks = Blanks::SpacesAndTabs};

}  // namespace

bool TNumberConversion::strToInt(QStringView text, qint32& value) {
    return TNumberScanner::scanInt(text, IntGrammar, value) == TNumberScanner::Result::Ok;
}

bool TNumberConversion::strToReal(QStringView text, QChar decimalSeparator, double& value) {
    return TNumberScanner::scanReal(text, decimalSeparator, RealGrammar, value) ==
           TNumberScanner::Result::Ok;
}

bool TNumberConversion::strToReal(QStringView text, double& value) {
    return strToReal(text, TDecimalSeparator::system(), value);
}

QString TNumberConversion::shortestText(double value) {
    char buf[32];
    return QString::fromLatin1(buf, qsizetype(shortestChars(value, buf)));
}

std::size_t TNumberConversion::shortestChars(double value, char (&buffer)[32]) {
    // Negative zero also gives "0"; std::to_chars would write "-0".
    if (value == 0) {
        buffer[0] = '0';
        return 1;
    }
    // 32 bytes is more than the longest shortest form of a finite double, so the result code is
    // not checked.
    return std::size_t(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}
