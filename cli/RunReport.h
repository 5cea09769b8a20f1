#pragma once
// What varsolo-cli prints for a finished run: the readable summary (percentiles of the seven
// results with the regional decimal separator) and the JSON document.
#include <QChar>
#include <ostream>

#include "engine/RunOutcome.h"

class TOutputTarget;

class TRunReport {
  public:
    // The percentiles the summary shows.
    static constexpr int Percentiles[] = {0, 5, 25, 50, 75, 95, 100};

    static void writeSummary(const TRunOutcome& outcome, QChar decimalSeparator, std::ostream& out);
    static void writeJson(const TRunOutcome& outcome, TOutputTarget& target);
};
