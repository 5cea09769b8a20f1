/*
 * Turns result figures into text. fixed gives readable figures through std::to_chars, shortest
 * gives round-trip figures through TNumberConversion, and the interval helpers are built on fixed
 * and percent. csvField and csvRow quote cells for CSV, aligned pads cells into columns, and
 * resamplingName names a mode.
 */
#include "ResultText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "common/NumberConversion.h"

QString TResultText::absent() { return QStringLiteral("-"); }

QString TResultText::fixed(double value, int decimals, QChar separator) {
    if (!std::isfinite(value)) return absent();
    // Correctly rounded from the exact binary value (a tie goes to the even digit), as the
    // command line always wrote its figures; the largest double takes 309 digits before the point.
    char buffer[512];
    // Clamping decimals to 0..150 keeps the sign, the integer digits, the point and the decimals
    // within the 512-byte buffer, and keeps a negative count away from to_chars.
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                      std::clamp(decimals, 0, 150));
    // If to_chars still reports an error, QString::number formats the figure with the unclamped
    // decimals.
    QString text = written.ec == std::errc()
                       ? QString::fromLatin1(buffer, qsizetype(written.ptr - buffer))
                       : QString::number(value, 'f', decimals);
    // A figure that rounds to zero loses its minus sign: -0.001 at two decimals becomes "0.00",
    // while -0.01 stays "-0.01".
    if (text.startsWith(QLatin1Char('-')) &&
        std::all_of(text.cbegin() + 1, text.cend(),
                    [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        text.remove(0, 1);
    // The point is swapped only after formatting, so the formatting itself stays locale-free.
    // Fixed output has no digit grouping, so the only "." is the decimal point.
    if (separator != QLatin1Char('.')) text.replace(QLatin1Char('.'), separator);
    return text;
}

QString TResultText::fixed(const std::optional<double>& value, int decimals, QChar separator) {
    return value ? fixed(*value, decimals, separator) : absent();
}

QString TResultText::shortest(double value) {
    return std::isfinite(value) ? TNumberConversion::shortestText(value) : QString();
}

QString TResultText::shortest(const std::optional<double>& value) {
    return value ? shortest(*value) : QString();
}

std::optional<double> TResultText::percent(const std::optional<double>& share) {
    return share ? std::optional<double>(100 * *share) : std::nullopt;
}

QString TResultText::interval(const QString& low, const QString& high, QChar separator) {
    // With a comma separator, "[1,5, 2,0]" could not be read back, so the bounds become "[1,5;
    // 2,0]".
    const QString split =
        separator == QLatin1Char(',') ? QStringLiteral("; ") : QStringLiteral(", ");
    return QLatin1Char('[') + low + split + high + QLatin1Char(']');
}

QString TResultText::withInterval(const TEstimate& e, int decimals, QChar separator) {
    return fixed(e.value, decimals, separator) + QLatin1Char(' ') +
           interval(fixed(e.low, decimals, separator), fixed(e.high, decimals, separator),
                    separator);
}

QString TResultText::percentWithInterval(const TEstimate& share, QChar separator) {
    // The value is scaled directly, while each bound goes through percent, so an absent bound
    // prints "-": a share of 0.5 with no low bound and a high bound of 0.7 gives "50.00 [-,
    // 70.00]".
    return withInterval({100 * share.value, percent(share.low), percent(share.high)}, 2, separator);
}

QString TResultText::csvField(const QString& field) {
    // Only a comma, a quote, a CR or an LF forces quoting; leading or trailing blanks are left as
    // they are.
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    // Inner quotes are doubled, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString TResultText::csvRow(const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields) quoted.append(csvField(f));
    return quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QString TResultText::aligned(const QList<QStringList>& rows) {
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows) {
        // Rows may differ in length: widths grows to fit the longest row, and each column's width
        // is its widest cell.
        if (widths.size() < std::size_t(row.size())) widths.resize(std::size_t(row.size()), 0);
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[std::size_t(i)] = std::max(widths[std::size_t(i)], row[i].size());
    }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const qsizetype width = widths[std::size_t(i)];
            if (i == 0)
                line += row[i].leftJustified(width);
            else
                line += QStringLiteral("  ") + row[i].rightJustified(width);
        }
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString TResultText::resamplingName(TResampling mode) {
    // Replacement is returned after the switch, so a value outside the enum also reads as
    // "Replacement".
    switch (mode) {
        case TResampling::Shuffle:
            return QStringLiteral("Shuffle");
        case TResampling::Blocks:
            return QStringLiteral("Blocks");
        case TResampling::Replacement:
            break;
    }
    return QStringLiteral("Replacement");
}
