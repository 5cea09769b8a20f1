/*
 * Renders a run's summary two ways from the same outcome and summary: figuresText builds aligned
 * tables through TResultText::aligned, which plainText prefixes with the seed and trials, and csv
 * writes the same sections as rows through TResultText::csvRow with shortest round-trip numbers.
 * Both walk TResultColumnTable::rows() for the percentile and original-order sections, so a column
 * added there shows up in each. The dependence names are shared so text and CSV label those rows
 * alike.
 */
#include "RunSummaryText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "DependenceText.h"
#include "ResultColumnTable.h"
#include "ResultText.h"

namespace {

using T = TResultText;

// QString::number's default form, so 50 gives "50%" and 2.5 gives "2.5%".
QString percentileName(double p) { return QString::number(p) + QLatin1Char('%'); }

QString drawdownLevelName(double level) {
    return QStringLiteral("Max drawdown at least ") + QString::number(level) + QStringLiteral(" %");
}

QString label(const TResultColumnInfo& row) { return QLatin1String(row.summaryLabel); }

// Eight labels: dependenceText uses the first seven, and csv pairs all eight by index with its
// values array, so the order here must follow that array.
const QString kDependenceNames[] = {QStringLiteral("Lag-1 autocorrelation"),
                                    QStringLiteral("Band (1.96 / sqrt(n))"),
                                    QStringLiteral("Runs of wins and losses"),
                                    QStringLiteral("Expected runs"),
                                    QStringLiteral("Z"),
                                    QStringLiteral("p (two-sided)"),
                                    QStringLiteral("Automatic block length"),
                                    QStringLiteral("Hint")};

QString dependenceText(const std::optional<TDependence>& d, QChar sep) {
    // An absent dependence yields a single line with no table.
    if (!d) return QStringLiteral("Dependence: none, the data source has no order of its own\n");
    QString text = QStringLiteral("Dependence of the positions in their own order\n");
    const QList<QStringList> rows = {
        {kDependenceNames[0], T::fixed(d->lag1Autocorrelation, 4, sep)},
        {kDependenceNames[1], T::fixed(d->band, 4, sep)},
        {kDependenceNames[2], QString::number(d->runs)},
        {kDependenceNames[3], T::fixed(d->expectedRuns, 2, sep)},
        {kDependenceNames[4], T::fixed(d->z, 2, sep)},
        {kDependenceNames[5], T::fixed(d->p, 4, sep)},
        {kDependenceNames[6], T::fixed(d->blockLength, 2, sep)}};
    text += T::aligned(rows);
    // The hint is appended as its own line only when the positions look dependent.
    if (d->looksDependent) text += QLatin1String(TDependenceDiagnostics::Hint) + QLatin1Char('\n');
    return text;
}

}  // namespace

QString TRunSummaryText::plainText(const TRunOutcome& o, const TRunSummary& s) {
    // Seed and trials are printed as integers; the figures always use a point here, whatever the
    // locale.
    return QStringLiteral("Seed: ") + QString::number(o.seed) + QStringLiteral("   Trials: ") +
           QString::number(o.trials) + QStringLiteral("\n\n") + figuresText(o, s, QLatin1Char('.'));
}

QString TRunSummaryText::figuresText(const TRunOutcome& o, const TRunSummary& s, QChar sep) {
    QString text = QStringLiteral("Percentiles with 95 % confidence intervals\n");
    QList<QStringList> rows;
    rows.append({QStringLiteral("Result"), QStringLiteral("Percentile"), QStringLiteral("Value"),
                 QStringLiteral("Low"), QStringLiteral("High")});
    for (const TResultColumnInfo& column : TResultColumnTable::rows()) {
        // A blank row separates one column's block from the next; the size test skips it before
        // the first block, where rows holds only the header.
        if (rows.size() > 1) rows.append(QStringList());
        const auto& estimates = s.percentiles[std::size_t(column.column)];
        // Estimate i belongs to TRunSummary::Percentiles[i]; the column label is written on the
        // first row of its block only.
        for (std::size_t i = 0; i < estimates.size(); ++i) {
            const TEstimate& e = estimates[i];
            rows.append(
                {i == 0 ? label(column) : QString(), percentileName(TRunSummary::Percentiles[i]),
                 T::fixed(e.value, column.decimals, sep), T::fixed(e.low, column.decimals, sep),
                 T::fixed(e.high, column.decimals, sep)});
        }
    }
    text += T::aligned(rows);

    text += QStringLiteral("\nProbabilities with 95 % confidence intervals, percent of trials\n");
    rows.clear();
    rows.append(
        {QString(), QStringLiteral("Value"), QStringLiteral("Low"), QStringLiteral("High")});
    // Appends one row to the rows list captured by reference, so the calls below fill the
    // probability table in order.
    const auto probability = [&](const QString& name, const TEstimate& e) {
        rows.append({name, T::fixed(100 * e.value, 2, sep), T::fixed(T::percent(e.low), 2, sep),
                     T::fixed(T::percent(e.high), 2, sep)});
    };
    probability(QStringLiteral("Ruin (stopped at the minimum capital)"), s.ruin);
    probability(QStringLiteral("Profit (ended above the starting capital)"), s.profit);
    // One row per drawdown level, paired with TRunSummary::DrawdownLevels by index.
    for (std::size_t i = 0; i < s.maxDrawdownPctAtLeast.size(); ++i)
        probability(drawdownLevelName(TRunSummary::DrawdownLevels[i]), s.maxDrawdownPctAtLeast[i]);
    text += T::aligned(rows);

    text +=
        QStringLiteral("\nReturn to drawdown (median terminal profit / median max drawdown $): ") +
        T::fixed(s.returnToDrawdown, 2, sep) + QLatin1Char('\n');
    text += QLatin1Char('\n') + TDependenceText::resampling(o.resampling, o.blockLength, sep) +
            QLatin1Char('\n');
    text += QLatin1Char('\n') + dependenceText(o.dependence, sep);

    // Without an original order the text ends after this line, so no original-order table is
    // built.
    if (!o.originalOrder) {
        text += QStringLiteral("\nOriginal order: none, the data source has no order of its own\n");
        return text;
    }
    text += QStringLiteral("\nOriginal order: the source's positions once in their own order\n");
    rows.clear();
    rows.append(
        {QStringLiteral("Result"), QStringLiteral("Value"), QStringLiteral("Percentile rank")});
    // One row per result column: the original order's value with the column's decimals and its
    // percentile rank with two.
    for (const TResultColumnInfo& column : TResultColumnTable::rows())
        rows.append({label(column),
                     T::fixed(o.originalOrder->value(column.column), column.decimals, sep),
                     T::fixed(o.originalOrder->rank(column.column), 2, sep)});
    text += T::aligned(rows);
    return text;
}

QString TRunSummaryText::csv(const TRunOutcome& o, const TRunSummary& s) {
    // Every number goes through T::shortest, which takes no separator, so the CSV's numbers never
    // depend on a separator the caller passes.
    QString text = T::csvRow({QStringLiteral("Figure"), QStringLiteral("Value")});
    text += T::csvRow({QStringLiteral("Seed"), QString::number(o.seed)});
    text += T::csvRow({QStringLiteral("Trials"), QString::number(o.trials)});
    text += T::csvRow({QStringLiteral("Return to drawdown"), T::shortest(s.returnToDrawdown)});

    // Each section starts with an empty line and its own header row.
    text += QLatin1Char('\n') +
            T::csvRow({QStringLiteral("Result"), QStringLiteral("Percentile"),
                       QStringLiteral("Value"), QStringLiteral("Low"), QStringLiteral("High")});
    for (const TResultColumnInfo& column : TResultColumnTable::rows()) {
        const auto& estimates = s.percentiles[std::size_t(column.column)];
        for (std::size_t i = 0; i < estimates.size(); ++i) {
            const TEstimate& e = estimates[i];
            text += T::csvRow({label(column), QString::number(TRunSummary::Percentiles[i]),
                               T::shortest(e.value), T::shortest(e.low), T::shortest(e.high)});
        }
    }

    // Probabilities stay as shares from 0 to 1 here, unlike the percent figures of the text form.
    text += QLatin1Char('\n') + T::csvRow({QStringLiteral("Probability"), QStringLiteral("Value"),
                                           QStringLiteral("Low"), QStringLiteral("High")});
    const auto probability = [&](const QString& name, const TEstimate& e) {
        text += T::csvRow({name, T::shortest(e.value), T::shortest(e.low), T::shortest(e.high)});
    };
    probability(QStringLiteral("Ruin"), s.ruin);
    probability(QStringLiteral("Profit"), s.profit);
    for (std::size_t i = 0; i < s.maxDrawdownPctAtLeast.size(); ++i)
        probability(drawdownLevelName(TRunSummary::DrawdownLevels[i]), s.maxDrawdownPctAtLeast[i]);

    text +=
        QLatin1Char('\n') + T::csvRow({QStringLiteral("Original order"), QStringLiteral("Value"),
                                       QStringLiteral("Percentile rank")});
    // The rows are written even without an original order, with empty value and rank, so the
    // section always has one row per column.
    for (const TResultColumnInfo& column : TResultColumnTable::rows()) {
        if (o.originalOrder)
            text += T::csvRow({label(column), T::shortest(o.originalOrder->value(column.column)),
                               T::shortest(o.originalOrder->rank(column.column))});
        else
            text += T::csvRow({label(column), QString(), QString()});
    }

    text += QLatin1Char('\n') + T::csvRow({QStringLiteral("Resampling"), QStringLiteral("Value")});
    text += T::csvRow({QStringLiteral("Mode"), T::resamplingName(o.resampling)});
    // The block length field is filled only for block resampling and left empty for every other
    // mode.
    text +=
        T::csvRow({QStringLiteral("Block length"),
                   o.resampling == TResampling::Blocks ? T::shortest(o.blockLength) : QString()});

    text += QLatin1Char('\n') + T::csvRow({QStringLiteral("Dependence"), QStringLiteral("Value")});
    const std::optional<TDependence>& d = o.dependence;
    // Order matches kDependenceNames; with no dependence every field is empty, and the hint field
    // is filled only when looksDependent is set.
    const QString values[] = {
        d ? T::shortest(d->lag1Autocorrelation) : QString(),
        d ? T::shortest(d->band) : QString(),
        d ? QString::number(d->runs) : QString(),
        d ? T::shortest(d->expectedRuns) : QString(),
        d ? T::shortest(d->z) : QString(),
        d ? T::shortest(d->p) : QString(),
        d ? T::shortest(d->blockLength) : QString(),
        d && d->looksDependent ? QString(QLatin1String(TDependenceDiagnostics::Hint)) : QString()};
    for (std::size_t i = 0; i < std::size(values); ++i)
        text += T::csvRow({kDependenceNames[i], values[i]});
    return text;
}
