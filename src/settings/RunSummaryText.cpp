#include "RunSummaryText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "ResultColumnTable.h"
#include "common/NumberConversion.h"

namespace {

const QString kAbsentText = QStringLiteral("-");

QString nonFinite(double value) {
    if (std::isnan(value)) return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

// Fixed decimals with the given separator; never "-0.00".
QString fixed(double value, int decimals, QChar separator) {
    if (!std::isfinite(value)) return nonFinite(value);
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) &&
        std::all_of(text.cbegin() + 1, text.cend(),
                    [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        text.remove(0, 1);
    if (separator != QLatin1Char('.')) text.replace(QLatin1Char('.'), separator);
    return text;
}

QString fixed(const std::optional<double>& value, int decimals, QChar separator) {
    return value ? fixed(*value, decimals, separator) : kAbsentText;
}

// The shortest text that reads back to the same double.
QString shortest(double value) {
    return std::isfinite(value) ? TNumberConversion::shortestText(value) : nonFinite(value);
}

QString shortest(const std::optional<double>& value) {
    return value ? shortest(*value) : QString();
}

std::optional<double> percent(const std::optional<double>& share) {
    return share ? std::optional<double>(100 * *share) : std::nullopt;
}

QString percentileName(double p) { return QString::number(p) + QLatin1Char('%'); }

QString drawdownLevelName(double level) {
    return QStringLiteral("Max drawdown at least ") + QString::number(level) + QStringLiteral(" %");
}

// Rows of cells as aligned lines: the first column left-aligned, the others right-aligned, two
// blanks between columns. An empty row is an empty line.
QString aligned(const QList<QStringList>& rows) {
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows) {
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

QString csvField(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvRow(const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields) quoted.append(csvField(f));
    return quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QString label(const TResultColumnInfo& row) { return QLatin1String(row.summaryLabel); }

QString modeName(TResampling mode) {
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

const QString kDependenceNames[] = {QStringLiteral("Lag-1 autocorrelation"),
                                    QStringLiteral("Band (1.96 / sqrt(n))"),
                                    QStringLiteral("Runs of wins and losses"),
                                    QStringLiteral("Expected runs"),
                                    QStringLiteral("Z"),
                                    QStringLiteral("p (two-sided)"),
                                    QStringLiteral("Automatic block length"),
                                    QStringLiteral("Hint")};

// The resampling mode, with the mean block length a Blocks run used.
QString resamplingText(const TRunOutcome& o, QChar sep) {
    QString text = QStringLiteral("Resampling: ") + modeName(o.resampling);
    if (o.resampling == TResampling::Blocks)
        text += QStringLiteral(", mean block length ") + fixed(o.blockLength, 2, sep);
    return text + QLatin1Char('\n');
}

QString dependenceText(const std::optional<TDependence>& d, QChar sep) {
    if (!d) return QStringLiteral("Dependence: none, the data source has no order of its own\n");
    QString text = QStringLiteral("Dependence of the positions in their own order\n");
    const QList<QStringList> rows = {{kDependenceNames[0], fixed(d->lag1Autocorrelation, 4, sep)},
                                     {kDependenceNames[1], fixed(d->band, 4, sep)},
                                     {kDependenceNames[2], QString::number(d->runs)},
                                     {kDependenceNames[3], fixed(d->expectedRuns, 2, sep)},
                                     {kDependenceNames[4], fixed(d->z, 2, sep)},
                                     {kDependenceNames[5], fixed(d->p, 4, sep)},
                                     {kDependenceNames[6], fixed(d->blockLength, 2, sep)}};
    text += aligned(rows);
    if (d->looksDependent) text += QLatin1String(TDependenceDiagnostics::Hint) + QLatin1Char('\n');
    return text;
}

}  // namespace

QString TRunSummaryText::plainText(const TRunOutcome& o, const TRunSummary& s) {
    return QStringLiteral("Seed: ") + QString::number(o.seed) + QStringLiteral("   Trials: ") +
           QString::number(o.trials) + QStringLiteral("\n\n") + figuresText(o, s, QLatin1Char('.'));
}

QString TRunSummaryText::figuresText(const TRunOutcome& o, const TRunSummary& s, QChar sep) {
    QString text = QStringLiteral("Percentiles with 95 % confidence intervals\n");
    QList<QStringList> rows;
    rows.append({QStringLiteral("Result"), QStringLiteral("Percentile"), QStringLiteral("Value"),
                 QStringLiteral("Low"), QStringLiteral("High")});
    for (const TResultColumnInfo& column : TResultColumnTable::rows()) {
        if (rows.size() > 1) rows.append(QStringList());
        const auto& estimates = s.percentiles[std::size_t(column.column)];
        for (std::size_t i = 0; i < estimates.size(); ++i) {
            const TEstimate& e = estimates[i];
            rows.append({i == 0 ? label(column) : QString(),
                         percentileName(TRunSummary::Percentiles[i]),
                         fixed(e.value, column.decimals, sep), fixed(e.low, column.decimals, sep),
                         fixed(e.high, column.decimals, sep)});
        }
    }
    text += aligned(rows);

    text += QStringLiteral("\nProbabilities with 95 % confidence intervals, percent of trials\n");
    rows.clear();
    rows.append(
        {QString(), QStringLiteral("Value"), QStringLiteral("Low"), QStringLiteral("High")});
    const auto probability = [&](const QString& name, const TEstimate& e) {
        rows.append({name, fixed(100 * e.value, 2, sep), fixed(percent(e.low), 2, sep),
                     fixed(percent(e.high), 2, sep)});
    };
    probability(QStringLiteral("Ruin (stopped at the minimum capital)"), s.ruin);
    probability(QStringLiteral("Profit (ended above the starting capital)"), s.profit);
    for (std::size_t i = 0; i < s.maxDrawdownPctAtLeast.size(); ++i)
        probability(drawdownLevelName(TRunSummary::DrawdownLevels[i]), s.maxDrawdownPctAtLeast[i]);
    text += aligned(rows);

    text +=
        QStringLiteral("\nReturn to drawdown (median terminal profit / median max drawdown $): ") +
        fixed(s.returnToDrawdown, 2, sep) + QLatin1Char('\n');
    text += QLatin1Char('\n') + resamplingText(o, sep);
    text += QLatin1Char('\n') + dependenceText(o.dependence, sep);

    if (!o.originalOrder) {
        text += QStringLiteral("\nOriginal order: none, the data source has no order of its own\n");
        return text;
    }
    text += QStringLiteral("\nOriginal order: the source's positions once in their own order\n");
    rows.clear();
    rows.append(
        {QStringLiteral("Result"), QStringLiteral("Value"), QStringLiteral("Percentile rank")});
    for (const TResultColumnInfo& column : TResultColumnTable::rows())
        rows.append({label(column),
                     fixed(o.originalOrder->value(column.column), column.decimals, sep),
                     fixed(o.originalOrder->rank(column.column), 2, sep)});
    text += aligned(rows);
    return text;
}

QString TRunSummaryText::csv(const TRunOutcome& o, const TRunSummary& s) {
    QString text = csvRow({QStringLiteral("Figure"), QStringLiteral("Value")});
    text += csvRow({QStringLiteral("Seed"), QString::number(o.seed)});
    text += csvRow({QStringLiteral("Trials"), QString::number(o.trials)});
    text += csvRow({QStringLiteral("Return to drawdown"), shortest(s.returnToDrawdown)});

    text += QLatin1Char('\n') +
            csvRow({QStringLiteral("Result"), QStringLiteral("Percentile"), QStringLiteral("Value"),
                    QStringLiteral("Low"), QStringLiteral("High")});
    for (const TResultColumnInfo& column : TResultColumnTable::rows()) {
        const auto& estimates = s.percentiles[std::size_t(column.column)];
        for (std::size_t i = 0; i < estimates.size(); ++i) {
            const TEstimate& e = estimates[i];
            text += csvRow({label(column), QString::number(TRunSummary::Percentiles[i]),
                            shortest(e.value), shortest(e.low), shortest(e.high)});
        }
    }

    text += QLatin1Char('\n') + csvRow({QStringLiteral("Probability"), QStringLiteral("Value"),
                                        QStringLiteral("Low"), QStringLiteral("High")});
    const auto probability = [&](const QString& name, const TEstimate& e) {
        text += csvRow({name, shortest(e.value), shortest(e.low), shortest(e.high)});
    };
    probability(QStringLiteral("Ruin"), s.ruin);
    probability(QStringLiteral("Profit"), s.profit);
    for (std::size_t i = 0; i < s.maxDrawdownPctAtLeast.size(); ++i)
        probability(drawdownLevelName(TRunSummary::DrawdownLevels[i]), s.maxDrawdownPctAtLeast[i]);

    text += QLatin1Char('\n') + csvRow({QStringLiteral("Original order"), QStringLiteral("Value"),
                                        QStringLiteral("Percentile rank")});
    for (const TResultColumnInfo& column : TResultColumnTable::rows()) {
        if (o.originalOrder)
            text += csvRow({label(column), shortest(o.originalOrder->value(column.column)),
                            shortest(o.originalOrder->rank(column.column))});
        else
            text += csvRow({label(column), QString(), QString()});
    }

    text += QLatin1Char('\n') + csvRow({QStringLiteral("Resampling"), QStringLiteral("Value")});
    text += csvRow({QStringLiteral("Mode"), modeName(o.resampling)});
    text += csvRow({QStringLiteral("Block length"),
                    o.resampling == TResampling::Blocks ? shortest(o.blockLength) : QString()});

    text += QLatin1Char('\n') + csvRow({QStringLiteral("Dependence"), QStringLiteral("Value")});
    const std::optional<TDependence>& d = o.dependence;
    const QString values[] = {
        d ? shortest(d->lag1Autocorrelation) : QString(),
        d ? shortest(d->band) : QString(),
        d ? QString::number(d->runs) : QString(),
        d ? shortest(d->expectedRuns) : QString(),
        d ? shortest(d->z) : QString(),
        d ? shortest(d->p) : QString(),
        d ? shortest(d->blockLength) : QString(),
        d && d->looksDependent ? QString(QLatin1String(TDependenceDiagnostics::Hint)) : QString()};
    for (std::size_t i = 0; i < std::size(values); ++i)
        text += csvRow({kDependenceNames[i], values[i]});
    return text;
}
