#include "PositionsTextFile.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/DecimalSeparator.h"
#include "common/NumberScanner.h"
#include "common/SafeFile.h"

namespace {

// Longest text the writer produces: "-d.ddddddddddddddE-324" and the like.
constexpr int MaxFormattedLength = 32;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Splits "[-]d.ddd...e[+-]x" into its digits (up to maxDigits) and exponent.
int splitScientific(const char* text, const char* end, char* digits, int maxDigits,
                    int& exponent10) {
    int n = 0;
    const char* p = text;
    while (p < end && *p != 'e') {
        if (isDigit(*p) && n < maxDigits) digits[n++] = *p;
        ++p;
    }
    exponent10 = 0;
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent10);
    return n;
}

// The finite, non-zero value rounded to 15 significant digits, a half away from zero:
// value = d1.d2...d15 * 10^exponent10 (trailing zeros kept).
void roundTo15Digits(double value, char (&digits)[15], int& exponent10) {
    char text[MaxFormattedLength];
    std::fill(digits, digits + 15, '0');

    // The shortest text that reads back to a normal double is that rounding whenever it has
    // 15 digits or fewer (it lies nearer to the value than half a step of 15 digits), and it
    // is much cheaper to find than the rounding itself.
    auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    char shortest[20];
    const int shortestDigits = splitScientific(text, res.ptr, shortest, 20, exponent10);
    if (shortestDigits <= 15 && std::abs(value) >= std::numeric_limits<double>::min()) {
        std::copy(shortest, shortest + shortestDigits, digits);
        return;
    }

    // to_chars rounds an exact half to even; a half goes away from zero here. A half shows
    // as "50" in digits 16 and 17, and then all the value's exact digits tell.
    res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
    char seventeen[17];
    splitScientific(text, res.ptr, seventeen, 17, exponent10);
    if (seventeen[15] == '5' && seventeen[16] == '0') {
        // A double has at most 767 significant digits.
        char exact[800];
        const auto full =
            std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, 780);
        char all[781];
        const int count = splitScientific(exact, full.ptr, all, 781, exponent10);
        if (all[15] == '5' && std::all_of(all + 16, all + count, [](char c) { return c == '0'; })) {
            std::copy(all, all + 15, digits);
            int i = 14;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                ++exponent10;
            }
            return;
        }
    }
    res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    splitScientific(text, res.ptr, digits, 15, exponent10);
}

// Writes the value in the writer's notation with "." as separator; returns the length.
int formatAscii(double value, char* out) {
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

    const bool negative = value < 0;
    char digits[15];
    int exponent10 = 0;  // value = d1.d2... * 10^exponent10
    roundTo15Digits(value, digits, exponent10);
    int n = 15;
    while (n > 1 && digits[n - 1] == '0') --n;
    const int e = exponent10 + 1;  // value = 0.d1d2... * 10^e

    char* o = out;
    if (negative) *o++ = '-';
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
        for (int i = 0; i < -e; ++i) *o++ = '0';
        std::memcpy(o, digits, n);
        o += n;
    } else {
        for (int i = 0; i < e; ++i) *o++ = i < n ? digits[i] : '0';
        if (n > e) {
            *o++ = '.';
            std::memcpy(o, digits + e, n - e);
            o += n - e;
        }
    }
    return int(o - out);
}

// The reader's notation: blanks and control characters around, a bare exponent letter ignored.
constexpr TNumberGrammar ReaderGrammar{.leadingBlanks = TNumberGrammar::Blanks::Controls,
                                       .trailingBlanks = TNumberGrammar::Blanks::Controls,
                                       .bareExponentLetter = true};

bool readValue(std::string_view text, std::string_view separator, double& value) {
    return TNumberScanner::scanReal(text, separator, ReaderGrammar, value) ==
           TNumberScanner::Result::Ok;
}

// The file is read in pieces through one buffer small enough to stay in the processor's
// cache; a line that runs past a piece is moved to the buffer's start and completed.
constexpr std::size_t ChunkSize = std::size_t(1) << 18;

// Calls onLine(begin, end) for every non-empty line, without its end. CR, LF and CR LF end a
// line; NUL ends the text. False when reading fails.
// A UTF-8 byte-order mark (written by some editors) at the start of the text is skipped.
template <typename OnLine>
bool forEachLine(QFile& file, std::vector<char>& buf, OnLine&& onLine) {
    std::size_t keep = 0;
    bool skipLf = false;  // the last piece ended with CR: a LF starting the next one belongs to it
    bool first = true;
    for (;;) {
        if (keep == buf.size()) buf.resize(buf.size() * 2);
        const qint64 got = file.read(buf.data() + keep, qint64(buf.size() - keep));
        if (got < 0) return false;
        const bool eof = got == 0;
        const char* p = buf.data();
        const char* const end = p + keep + std::size_t(got);
        if (first && end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
        first = false;
        if (skipLf && p < end && *p == '\n') ++p;
        skipLf = false;
        for (;;) {
            // CR, LF and NUL are the only codes up to 13 that end a line.
            const char* lineEnd = p;
            for (;;) {
                while (lineEnd<end&& static_cast<unsigned char>(*lineEnd)> 13) ++lineEnd;
                if (lineEnd == end || *lineEnd == '\n' || *lineEnd == '\r' || *lineEnd == '\0')
                    break;
                ++lineEnd;
            }
            if (lineEnd == end && !eof) {
                keep = std::size_t(end - p);
                if (keep > 0 && p != buf.data()) std::memmove(buf.data(), p, keep);
                break;
            }
            if (p < lineEnd) onLine(p, lineEnd);
            if (lineEnd == end) return true;
            const char c = *lineEnd;
            if (c == '\0') return true;
            p = lineEnd + 1;
            if (c == '\r') {
                if (p < end) {
                    if (*p == '\n') ++p;
                } else {
                    skipLf = true;
                }
            }
        }
    }
}

// An upper bound of the number of lines: every line end (CR LF counts once) plus a last
// unended line.
bool countLines(QFile& file, std::vector<char>& buf, std::size_t& count) {
    count = 1;
    bool afterCr = false;
    for (;;) {
        const qint64 got = file.read(buf.data(), qint64(buf.size()));
        if (got < 0) return false;
        if (got == 0) return true;
        std::size_t n = 0;
        for (const char *q = buf.data(), *e = q + got; q < e; ++q) {
            n += std::size_t(*q == '\r') + std::size_t(*q == '\n' && !afterCr);
            afterCr = *q == '\r';
        }
        count += n;
    }
}

bool isBlank(const char* b, const char* e) {
    return std::all_of(b, e, [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

QByteArray separatorBytes(QChar separator) { return QString(separator).toLocal8Bit(); }

}  // namespace

bool TPositionsTextFile::load(const QString& fileName, MyDoubleList& positions) {
    return load(fileName, positions, TDecimalSeparator::system());
}

bool TPositionsTextFile::save(const QString& fileName, const MyDoubleList& positions) {
    return save(fileName, positions, TDecimalSeparator::system());
}

bool TPositionsTextFile::load(const QString& fileName, MyDoubleList& positions,
                              ReadCounts& counts) {
    return load(fileName, positions, TDecimalSeparator::system(), &counts);
}

bool TPositionsTextFile::load(const QString& fileName, MyDoubleList& positions,
                              QChar decimalSeparator, ReadCounts* counts) {
    const QByteArray sepBytes = separatorBytes(decimalSeparator);
    const std::string_view sep(sepBytes.constData(), std::size_t(sepBytes.size()));
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
        std::vector<char> buf(ChunkSize);
        MyDoubleList result;
        // The list is sized once at the line count; a pipe cannot be read twice, so it grows.
        if (!file.isSequential()) {
            std::size_t lineBound = 0;
            if (!countLines(file, buf, lineBound) || !file.seek(0)) return false;
            result.reserve(lineBound);
        }
        ReadCounts seen;
        const bool ok = forEachLine(file, buf, [&](const char* b, const char* e) {
            double value;
            if (readValue(std::string_view(b, std::size_t(e - b)), sep, value)) {
                result.push_back(value);
                ++seen.lines;
            } else if (!isBlank(b, e)) {
                ++seen.lines;
                ++seen.skipped;
            }
        });
        if (!ok) return false;
        if (counts) *counts = seen;
        // Give back the room of skipped lines, unless it is small enough to keep: shrinking
        // copies the whole list.
        if (result.capacity() - result.size() > result.size() / 8 + 64) result.shrink_to_fit();
        positions = std::move(result);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// Appends the lines of values [begin, end) to text, each ended by CR LF.
void appendLines(const double* begin, const double* end, const QByteArray& sepBytes,
                 std::string& text) {
    const bool plainPoint = sepBytes == ".";
    char buf[MaxFormattedLength];
    for (const double* v = begin; v < end; ++v) {
        const int len = formatAscii(*v, buf);
        if (plainPoint) {
            text.append(buf, std::size_t(len));
        } else {
            for (int i = 0; i < len; ++i) {
                if (buf[i] == '.')
                    text.append(sepBytes.constData(), std::size_t(sepBytes.size()));
                else
                    text.push_back(buf[i]);
            }
        }
        text.append("\r\n", 2);
    }
}

}  // namespace

QByteArray TPositionsTextFile::toText(const MyDoubleList& positions, QChar decimalSeparator) {
    std::string text;
    text.reserve(positions.size() * 12);
    appendLines(positions.data(), positions.data() + positions.size(),
                separatorBytes(decimalSeparator), text);
    return QByteArray(text.data(), qsizetype(text.size()));
}

bool TPositionsTextFile::save(const QString& fileName, const MyDoubleList& positions,
                              QChar decimalSeparator) {
    try {
        const QByteArray sepBytes = separatorBytes(decimalSeparator);
        TSafeFile file(fileName);
        if (!file.open()) return false;
        // Written in pieces through one small buffer; the whole text never sits in memory.
        constexpr std::size_t ValuesPerPiece = ChunkSize / 32;
        std::string piece;
        piece.reserve(ValuesPerPiece * MaxFormattedLength);
        const double* v = positions.data();
        const double* const end = v + positions.size();
        while (v < end) {
            const double* pieceEnd =
                v + std::min<std::size_t>(ValuesPerPiece, std::size_t(end - v));
            piece.clear();
            appendLines(v, pieceEnd, sepBytes, piece);
            if (!file.write(piece.data(), qint64(piece.size()))) return false;
            v = pieceEnd;
        }
        return file.commit();
    } catch (...) {
        return false;
    }
}

QString TPositionsTextFile::skippedWarning(const ReadCounts& counts, QChar decimalSeparator) {
    if (counts.skipped * 2 <= counts.lines) return {};
    return QStringLiteral(
               "Warning: %1 of %2 lines of the positions file are not numbers and were "
               "skipped; the regional decimal separator is \"%3\"")
        .arg(counts.skipped)
        .arg(counts.lines)
        .arg(decimalSeparator);
}

QString TPositionsTextFile::formatValue(double value, QChar decimalSeparator) {
    char buf[MaxFormattedLength];
    const int len = formatAscii(value, buf);
    QString text = QString::fromLatin1(buf, len);
    if (decimalSeparator != QLatin1Char('.')) text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

bool TPositionsTextFile::parseValue(QStringView text, QChar decimalSeparator, double& value) {
    const QByteArray bytes = text.toUtf8();
    const QByteArray sepBytes = QString(decimalSeparator).toUtf8();
    return readValue(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                     std::string_view(sepBytes.constData(), std::size_t(sepBytes.size())), value);
}
