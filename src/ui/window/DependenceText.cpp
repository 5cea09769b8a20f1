/*
 * Formats the dependence figures through one local helper, fixed(). It rounds to a set number of
 * decimals, writes "-" for a missing or non-finite value, and swaps the point for the caller's
 * separator. measures() builds three lines from the figures, verdict() picks one of two sentences
 * from looksDependent, and resampling() names the mode. An absent TDependence makes measures()
 * return only noOrder() and verdict() return an empty string.
 */
#include "ui/window/DependenceText.h"

#include <cmath>

namespace {
QString fixed(double value, int decimals, QChar separator) {
    if (!std::isfinite(value)) return QStringLiteral("-");
    QString text = QString::number(value, 'f', decimals);
    // Handles a negative that rounds to zero. For example, -0.0004 at 3 decimals gives "-0.000":
    // its size is 6 and it holds 4 zeros, which equals 6 - 2 for the minus and the point, so the
    // minus is dropped. "-10.0" has size 5 but only 2 zeros, so it keeps its sign.
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 2)
        text.remove(0, 1);  // no "-0.000"
    // The separator swap comes after the zero check, which counts the characters QString::number
    // wrote with its own '.'.
    return text.replace(QLatin1Char('.'), separator);
}

QString fixed(const std::optional<double>& value, int decimals, QChar separator) {
    return value ? fixed(*value, decimals, separator) : QStringLiteral("-");
}
}  // namespace

QString TDependenceText::noOrder() {
    return QStringLiteral(
        "The source has no order (static model): there is no sequence of trades to test for "
        "dependence.");
}

QStringList TDependenceText::measures(const std::optional<TDependence>& d, QChar separator) {
    if (!d) return {noOrder()};
    QStringList lines;
    const QString band = fixed(d->band, 3, separator);
    if (d->lag1Autocorrelation) {
        // The value is outside only when its magnitude exceeds the band. With a band of 0.196,
        // -0.250 reads "outside" and 0.150 "inside"; a value equal to the band reads "inside".
        const bool outside = std::fabs(*d->lag1Autocorrelation) > d->band;
        lines << QStringLiteral("Lag-1 autocorrelation: %1 (%2 its 95 % band of -%3 to %3)")
                     .arg(fixed(d->lag1Autocorrelation, 3, separator),
                          outside ? QStringLiteral("outside") : QStringLiteral("inside"), band);
    } else {
        lines << QStringLiteral("Lag-1 autocorrelation: - (every return is the same)");
    }
    if (d->expectedRuns) {
        // A p below 0.001 shows as "< 0.001" rather than rounding to "= 0.000". A missing p falls
        // to the second branch and shows "= -".
        const QString p = d->p && *d->p < 0.001 ? QStringLiteral("< ") + fixed(0.001, 3, separator)
                                                : QStringLiteral("= ") + fixed(d->p, 3, separator);
        lines << QStringLiteral("Runs test of wins and losses: %1 runs, %2 expected, Z = %3, p %4")
                     .arg(QString::number(qulonglong(d->runs)),
                          fixed(d->expectedRuns, 2, separator), fixed(d->z, 2, separator), p);
    } else {
        // Without an expected run count, the line gives only the number of runs and says that no
        // test is made.
        lines << QStringLiteral(
                     "Runs test of wins and losses: %1 run, no test without both wins "
                     "and losses")
                     .arg(QString::number(qulonglong(d->runs)));
    }
    lines << QStringLiteral("Automatic mean block length: %1 positions")
                 .arg(fixed(d->blockLength, 2, separator));
    return lines;
}

QString TDependenceText::verdict(const std::optional<TDependence>& d) {
    if (!d) return {};
    // The dependent case shows the engine's TDependenceDiagnostics::Hint text rather than a
    // sentence of its own.
    if (d->looksDependent) return QLatin1String(TDependenceDiagnostics::Hint);
    return QStringLiteral("No sign of dependence between the trades");
}

QString TDependenceText::resampling(TResampling mode, double blockLength, QChar separator) {
    switch (mode) {
        case TResampling::Replacement:
            return QStringLiteral("Resampling: Replacement (independent draws)");
        case TResampling::Shuffle:
            return QStringLiteral("Resampling: Shuffle (each pass takes every position once)");
        case TResampling::Blocks:
            return QStringLiteral("Resampling: Blocks, mean block length %1")
                .arg(fixed(blockLength, 2, separator));
    }
    // Reached only for a TResampling value outside the three cases. The empty result is then left
    // out by TDependenceView::showDependence, which skips an empty resampling line.
    return {};
}
