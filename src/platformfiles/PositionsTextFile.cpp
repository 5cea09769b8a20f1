#include "PositionsTextFile.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Longest text the writer produces: "-d.ddddddddddddddE-324" and the like.
constexpr int MaxFormattedLength = 32;

bool isBlank(unsigned char c) { return c <= 32; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Writes the value in the writer's notation with "." as separator; returns the length.
int formatAscii(double value, char* out)
{
    if (std::isnan(value)) {
        std::memcpy(out, "NAN", 3);
        return 3;
    }
    if (std::isinf(value)) {
        if (value < 0) {
            std::memcpy(out, "-INF", 4);
            return 4;
        }
        std::memcpy(out, "INF", 3);
        return 3;
    }
    if (value == 0) {
        out[0] = '0';
        return 1;
    }

    // 15 significant digits, correctly rounded: "[-]d.dddddddddddddde[+-]x".
    char sci[MaxFormattedLength];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[15];
    int n = 0;
    while (p < res.ptr && *p != 'e') {
        if (isDigit(*p))
            digits[n++] = *p;
        ++p;
    }
    int exponent10 = 0;  // value = d1.d2... * 10^exponent10
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent10);
    while (n > 1 && digits[n - 1] == '0')
        --n;
    const int e = exponent10 + 1;  // value = 0.d1d2... * 10^e

    char* o = out;
    if (negative)
        *o++ = '-';
    if (e > 15 || e < -3) {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, n - 1);
            o += n - 1;
        }
        *o++ = 'E';
        o = std::to_chars(o, out + MaxFormattedLength, e - 1).ptr;
    } else if (e <= 0) {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -e; ++i)
            *o++ = '0';
        std::memcpy(o, digits, n);
        o += n;
    } else {
        for (int i = 0; i < e; ++i)
            *o++ = i < n ? digits[i] : '0';
        if (n > e) {
            *o++ = '.';
            std::memcpy(o, digits + e, n - e);
            o += n - e;
        }
    }
    return int(o - out);
}

// Converts one trimmed field in the reader's notation. sep is the decimal separator as bytes;
// scratch is reused between calls to avoid allocation.
bool parseAscii(const char* b, const char* e, std::string_view sep, double& value, std::string& scratch)
{
    const char* p = b;
    bool negative = false;
    bool hadPlus = false;
    if (p < e && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        hadPlus = *p == '+';
        ++p;
    }
    const char* intBegin = p;
    while (p < e && isDigit(*p))
        ++p;
    const char* intEnd = p;
    const char* fracBegin = p;
    const char* fracEnd = p;
    bool hasSeparator = false;
    const bool atSeparator = sep.size() == 1 ? (p < e && *p == sep[0])
                                             : (!sep.empty() && std::size_t(e - p) >= sep.size() &&
                                                std::memcmp(p, sep.data(), sep.size()) == 0);
    if (atSeparator) {
        hasSeparator = true;
        p += sep.size();
        fracBegin = p;
        while (p < e && isDigit(*p))
            ++p;
        fracEnd = p;
    }
    if (intBegin == intEnd && !hasSeparator)
        return false;  // nothing between sign and exponent
    const char* expBegin = p;
    const char* expEnd = p;
    bool expNegative = false;
    bool hasExpMarker = false;
    if (p < e && (*p == 'E' || *p == 'e')) {
        hasExpMarker = true;
        ++p;
        if (p < e && (*p == '+' || *p == '-')) {
            expNegative = *p == '-';
            ++p;
        }
        expBegin = p;
        while (p < e && isDigit(*p))
            ++p;
        expEnd = p;
    }
    if (p != e)
        return false;

    const bool hasMantissaDigits = intBegin != intEnd || fracBegin != fracEnd;
    if (!hasMantissaDigits) {
        value = negative ? -0.0 : 0.0;  // a lone separator reads as zero
        return true;
    }

    // Feed std::from_chars directly when the text is already in its form; otherwise build
    // "[-]int.frac[e[-]exp]" in the scratch buffer.
    const char* convBegin = b;
    const char* convEnd = e;
    const bool direct = !hadPlus && sep == "." && !(hasExpMarker && expBegin == expEnd);
    if (!direct) {
        scratch.clear();
        if (negative)
            scratch.push_back('-');
        if (intBegin != intEnd)
            scratch.append(intBegin, intEnd);
        else
            scratch.push_back('0');
        if (fracBegin != fracEnd) {
            scratch.push_back('.');
            scratch.append(fracBegin, fracEnd);
        }
        if (expBegin != expEnd) {
            scratch.push_back('e');
            if (expNegative)
                scratch.push_back('-');
            scratch.append(expBegin, expEnd);
        }
        convBegin = scratch.data();
        convEnd = scratch.data() + scratch.size();
    }

    double result = 0;
    const auto res = std::from_chars(convBegin, convEnd, result, std::chars_format::general);
    if (res.ec == std::errc() && res.ptr == convEnd) {
        value = result;
        return true;
    }
    if (res.ec != std::errc::result_out_of_range)
        return false;

    // Out of range: too large is unreadable, too small reads as zero. Decide by the decimal
    // position of the first significant digit.
    std::int64_t magnitude = 0;
    const char* q = intBegin;
    while (q < intEnd && *q == '0')
        ++q;
    if (q < intEnd) {
        magnitude = intEnd - q;
    } else {
        q = fracBegin;
        while (q < fracEnd && *q == '0')
            ++q;
        magnitude = -(q - fracBegin);
    }
    std::int64_t exponent = 0;
    for (const char* d = expBegin; d < expEnd; ++d) {
        exponent = exponent * 10 + (*d - '0');
        if (exponent > 1'000'000'000)
            break;
    }
    magnitude += expNegative ? -exponent : exponent;
    if (magnitude > 0)
        return false;
    value = negative ? -0.0 : 0.0;
    return true;
}

void trim(const char*& b, const char*& e)
{
    while (b < e && isBlank(static_cast<unsigned char>(*b)))
        ++b;
    while (e > b && isBlank(static_cast<unsigned char>(e[-1])))
        --e;
}

// The file is read in pieces through one buffer small enough to stay in the processor's
// cache; a line that runs past a piece is moved to the buffer's start and completed.
constexpr std::size_t ChunkSize = std::size_t(1) << 18;

// Calls onLine(begin, end) for every non-empty line, without its end. CR, LF and CR LF end a
// line; NUL ends the text. False when reading fails.
template <typename OnLine>
bool forEachLine(QFile& file, std::vector<char>& buf, OnLine&& onLine)
{
    std::size_t keep = 0;
    bool skipLf = false;  // the last piece ended with CR: a LF starting the next one belongs to it
    for (;;) {
        if (keep == buf.size())
            buf.resize(buf.size() * 2);
        const qint64 got = file.read(buf.data() + keep, qint64(buf.size() - keep));
        if (got < 0)
            return false;
        const bool eof = got == 0;
        const char* p = buf.data();
        const char* const end = p + keep + std::size_t(got);
        if (skipLf && p < end && *p == '\n')
            ++p;
        skipLf = false;
        for (;;) {
            // CR, LF and NUL are the only codes up to 13 that end a line.
            const char* lineEnd = p;
            for (;;) {
                while (lineEnd < end && static_cast<unsigned char>(*lineEnd) > 13)
                    ++lineEnd;
                if (lineEnd == end || *lineEnd == '\n' || *lineEnd == '\r' || *lineEnd == '\0')
                    break;
                ++lineEnd;
            }
            if (lineEnd == end && !eof) {
                keep = std::size_t(end - p);
                if (keep > 0 && p != buf.data())
                    std::memmove(buf.data(), p, keep);
                break;
            }
            if (p < lineEnd)
                onLine(p, lineEnd);
            if (lineEnd == end)
                return true;
            const char c = *lineEnd;
            if (c == '\0')
                return true;
            p = lineEnd + 1;
            if (c == '\r') {
                if (p < end) {
                    if (*p == '\n')
                        ++p;
                } else {
                    skipLf = true;
                }
            }
        }
    }
}

// An upper bound of the number of lines: every line end plus a last unended line.
bool countLines(QFile& file, std::vector<char>& buf, std::size_t& count)
{
    count = 1;
    for (;;) {
        const qint64 got = file.read(buf.data(), qint64(buf.size()));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        std::size_t n = 0;
        for (const char* q = buf.data(), *e = q + got; q < e; ++q)
            n += std::size_t(*q == '\n') + std::size_t(*q == '\r');
        count += n;
    }
}

QByteArray separatorBytes(QChar separator) { return QString(separator).toLocal8Bit(); }

}  // namespace

QChar TPositionsTextFile::systemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

bool TPositionsTextFile::load(const QString& fileName, MyDoubleList& positions)
{
    return load(fileName, positions, systemDecimalSeparator());
}

bool TPositionsTextFile::save(const QString& fileName, const MyDoubleList& positions)
{
    return save(fileName, positions, systemDecimalSeparator());
}

bool TPositionsTextFile::load(const QString& fileName, MyDoubleList& positions, QChar decimalSeparator)
{
    const QByteArray sepBytes = separatorBytes(decimalSeparator);
    const std::string_view sep(sepBytes.constData(), std::size_t(sepBytes.size()));
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        std::vector<char> buf(ChunkSize);
        MyDoubleList result;
        // The list is sized once at the line count; a pipe cannot be read twice, so it grows.
        if (!file.isSequential()) {
            std::size_t lineBound = 0;
            if (!countLines(file, buf, lineBound) || !file.seek(0))
                return false;
            result.reserve(lineBound);
        }
        std::string scratch;
        const bool ok = forEachLine(file, buf, [&](const char* b, const char* e) {
            trim(b, e);
            double value;
            if (b < e && parseAscii(b, e, sep, value, scratch))
                result.push_back(value);
        });
        if (!ok)
            return false;
        // Give back the room of skipped lines, unless it is small enough to keep: shrinking
        // copies the whole list.
        if (result.capacity() - result.size() > result.size() / 8 + 64)
            result.shrink_to_fit();
        positions = std::move(result);
        return true;
    } catch (...) {
        return false;
    }
}

QByteArray TPositionsTextFile::toText(const MyDoubleList& positions, QChar decimalSeparator)
{
    const QByteArray sepBytes = separatorBytes(decimalSeparator);
    const bool plainPoint = sepBytes == ".";
    QByteArray text;
    text.reserve(qsizetype(positions.size()) * 12);
    char buf[MaxFormattedLength];
    for (double value : positions) {
        const int len = formatAscii(value, buf);
        if (plainPoint) {
            text.append(buf, len);
        } else {
            for (int i = 0; i < len; ++i) {
                if (buf[i] == '.')
                    text.append(sepBytes);
                else
                    text.append(buf[i]);
            }
        }
        text.append("\r\n", 2);
    }
    return text;
}

bool TPositionsTextFile::save(const QString& fileName, const MyDoubleList& positions, QChar decimalSeparator)
{
    try {
        const QByteArray text = toText(positions, decimalSeparator);
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (file.write(text) != text.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    } catch (...) {
        return false;
    }
}

QString TPositionsTextFile::formatValue(double value, QChar decimalSeparator)
{
    char buf[MaxFormattedLength];
    const int len = formatAscii(value, buf);
    QString text = QString::fromLatin1(buf, len);
    if (decimalSeparator != QChar('.'))
        text.replace(QChar('.'), decimalSeparator);
    return text;
}

bool TPositionsTextFile::parseValue(QStringView text, QChar decimalSeparator, double& value)
{
    const QByteArray bytes = text.toUtf8();
    const QByteArray sepBytes = QString(decimalSeparator).toUtf8();
    const char* b = bytes.constData();
    const char* e = b + bytes.size();
    trim(b, e);
    if (b == e)
        return false;
    std::string scratch;
    return parseAscii(b, e, std::string_view(sepBytes.constData(), std::size_t(sepBytes.size())),
                      value, scratch);
}
