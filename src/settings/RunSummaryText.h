#pragma once
// A finished run's figures as text, the same for the window's Summary page and the command
// line: the percentile table with 95 % intervals, the probabilities with their intervals, the
// return-to-drawdown ratio, the resampling mode, the dependence of the positions in their own
// order, the original-order row and the seed. Numbers in the C locale's
// form (a point for decimals, no thousands separators) so that the text and CSV read back
// anywhere; an absent figure is "-" in text and empty in CSV.
#include <QChar>
#include <QString>

#include "engine/RunOutcome.h"
#include "engine/RunStatistics.h"

class TRunSummaryText {
  public:
    // Aligned plain-text lines, ending with a line break: the seed and trials, then a titled
    // block per section. Values with their column's decimals, probabilities in percent.
    static QString plainText(const TRunOutcome& outcome, const TRunSummary& summary);
    // The titled blocks of plainText alone, with the given decimal separator (the command
    // line's summary follows the user's regional one).
    static QString figuresText(const TRunOutcome& outcome, const TRunSummary& summary,
                               QChar decimalSeparator);
    // Comma-separated rows (LF line ends) with a header row per section and an empty line
    // between sections (seed, trials and ratio; percentiles; probabilities; original order;
    // resampling mode and block length; dependence), fields quoted where needed. Values are the
    // shortest text that reads back to the same double; probabilities are shares from 0 to 1.
    // Without an original order its rows and the dependence rows keep their labels with empty
    // fields; the block length is empty unless the run resampled in blocks.
    static QString csv(const TRunOutcome& outcome, const TRunSummary& summary);
};
