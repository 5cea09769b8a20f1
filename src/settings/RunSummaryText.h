#pragma once
// A finished run's figures as text, the same for the window's Summary page and the command
// line: the percentile table with 95 % intervals, the probabilities with their intervals, the
// return-to-drawdown ratio, the original-order row and the seed. Numbers in the C locale's
// form (a point for decimals, no thousands separators) so that the text and CSV read back
// anywhere; an absent figure is "-" in text and empty in CSV.
#include <QString>

#include "engine/RunOutcome.h"
#include "engine/RunStatistics.h"

class TRunSummaryText {
  public:
    // Aligned plain-text lines, ending with a line break: a titled block per section.
    static QString plainText(const TRunOutcome& outcome, const TRunSummary& summary);
    // Comma-separated rows with a header row per section, fields quoted where needed.
    static QString csv(const TRunOutcome& outcome, const TRunSummary& summary);
};
