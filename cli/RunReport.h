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

    // The element at index floor(p / 100 * n) of the sorted column, clamped to n - 1; 0 for
    // an empty column.
    static double percentile(const MyDoubleList& sorted, double p);

    // Trials whose terminal equity ended at or below the minimum capital.
    static std::size_t stoppedAtMinimum(const TRunOutcome& outcome);

    static void writeSummary(const TRunOutcome& outcome, QChar decimalSeparator, std::ostream& out);
    static void writeJson(const TRunOutcome& outcome, TOutputTarget& target);
};
