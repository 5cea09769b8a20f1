/*
 * Turns TDependence figures and the resampling mode into display lines. Every number goes through
 * TResultText::fixed with the caller's decimal separator. When dependence is present, measures
 * always gives three lines, putting a fixed sentence in place of the autocorrelation or runs-test
 * figures when they are absent. verdict and explainedResampling add the one-line conclusion and
 * what the mode means.
 */
#include "DependenceText.h"

#include <cmath>

#include "ResultText.h"

namespace {
using T = TResultText;
}  // namespace

QString TDependenceText::noOrder() {
    return QStringLiteral(
        "The source has no order (static model): there is no sequence of trades to test for "
        "dependence.");
}

QStringList TDependenceText::measures(const std::optional<TDependence>& d, QChar separator) {
    // Without dependence figures the single noOrder line replaces all three.
    if (!d) return {noOrder()};
    QStringList lines;
    const QString band = T::fixed(d->band, 3, separator);
    if (d->lag1Autocorrelation) {
        // Outside when the magnitude exceeds the band, e.g. -0.250 with a band of 0.196 prints
        // "outside".
        const bool outside = std::fabs(*d->lag1Autocorrelation) > d->band;
        lines << QStringLiteral("Lag-1 autocorrelation: %1 (%2 its 95 % band of -%3 to %3)")
                     .arg(T::fixed(d->lag1Autocorrelation, 3, separator),
                          outside ? QStringLiteral("outside") : QStringLiteral("inside"), band);
    } else {
        lines << QStringLiteral("Lag-1 autocorrelation: - (every return is the same)");
    }
    if (d->expectedRuns) {
        // A p below 0.001 is shown as "< 0.001" rather than rounding to "= 0.000"; an absent p
        // goes through fixed like the other figures.
        const QString p = d->p && *d->p < 0.001
                              ? QStringLiteral("< ") + T::fixed(0.001, 3, separator)
                              : QStringLiteral("= ") + T::fixed(d->p, 3, separator);
        lines << QStringLiteral("Runs test of wins and losses: %1 runs, %2 expected, Z = %3, p %4")
                     .arg(QString::number(qulonglong(d->runs)),
                          T::fixed(d->expectedRuns, 2, separator), T::fixed(d->z, 2, separator), p);
    } else {
        // Without an expected run count there is no Z or p, so only the run count is printed.
        lines << QStringLiteral(
                     "Runs test of wins and losses: %1 run, no test without both wins "
                     "and losses")
                     .arg(QString::number(qulonglong(d->runs)));
    }
    // The block length line is always added, whichever branches ran above.
    lines << QStringLiteral("Automatic mean block length: %1 positions")
                 .arg(T::fixed(d->blockLength, 2, separator));
    return lines;
}

QString TDependenceText::verdict(const std::optional<TDependence>& d) {
    if (!d) return {};
    // The hint text is taken from TDependenceDiagnostics so both places show the same words.
    if (d->looksDependent) return QLatin1String(TDependenceDiagnostics::Hint);
    return QStringLiteral("No sign of dependence between the trades");
}

QString TDependenceText::resampling(TResampling mode, double blockLength, QChar separator) {
    QString text = QStringLiteral("Resampling: ") + T::resamplingName(mode);
    // Only Blocks uses a block length, so other modes print the mode name alone.
    if (mode == TResampling::Blocks)
        text += QStringLiteral(", mean block length ") + T::fixed(blockLength, 2, separator);
    return text;
}

QString TDependenceText::explainedResampling(TResampling mode, double blockLength,
                                             QChar separator) {
    // Replacement and Shuffle get their meaning added; Blocks falls through to the plain text,
    // whose line already carries the block length.
    switch (mode) {
        case TResampling::Replacement:
            return resampling(mode, blockLength, separator) +
                   QStringLiteral(" (independent draws)");
        case TResampling::Shuffle:
            return resampling(mode, blockLength, separator) +
                   QStringLiteral(" (each pass takes every position once)");
        case TResampling::Blocks:
            break;
    }
    return resampling(mode, blockLength, separator);
}
