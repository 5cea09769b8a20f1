#include "NumberConversion.h"

#include <charconv>

#include "DecimalSeparator.h"
#include "NumberScanner.h"

namespace {

using Blanks = TNumberGrammar::Blanks;

constexpr TNumberGrammar IntGrammar{
    .leadingBlanks = Blanks::SpacesAndTabs, .dollarHex = true, .zeroXHex = true};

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
    if (value == 0) return QStringLiteral("0");
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, res.ptr - buf);
}
