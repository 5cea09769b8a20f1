/*
 * Builds the status-bar line from a run's outcome: a refused run gives nothing, silent and
 * cancelled runs give their message, and a finished run gives its warnings followed by size, time
 * and minimum-capital share, joined by "; ".
 */
#include "RunStatusText.h"

#include <QStringList>

#include "ResultText.h"

QString TRunStatusText::of(const TRunOutcome& o, QChar separator) {
    switch (o.status) {
        case TRunOutcome::Status::Refused:
            return {};
        case TRunOutcome::Status::Silent:
            return QStringLiteral("Run ended without results: ") + o.message;
        case TRunOutcome::Status::Cancelled:
            return o.message;
        case TRunOutcome::Status::Done:
            break;
    }
    QStringList parts;
    if (!o.warning.isEmpty()) parts << o.warning;
    if (o.noPositionChangedEquity)
        parts << QStringLiteral(
            "No position changed the equity: the sizing model gave 0 contracts");
    // Percent of trials stopped at the minimum, 0 when no trials ran: 37 of 1000 gives 3.70.
    const double share = o.trials > 0 ? 100.0 * double(o.stoppedAtMinimum) / o.trials : 0;
    parts << QStringLiteral(
                 "%1 trials x %2 positions in %3 ms, %4 stopped at the minimum capital "
                 "(%5 %)")
                 .arg(o.trials)
                 .arg(o.positionsPerTrial)
                 .arg(TResultText::fixed(o.elapsedMs, 0, separator))
                 .arg(o.stoppedAtMinimum)
                 .arg(TResultText::fixed(share, 2, separator));
    return parts.join(QStringLiteral("; "));
}
