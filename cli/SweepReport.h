#pragma once
// What varsolo-cli prints for a finished sweep: the readable table (TSweepReportText, with the
// regional decimal separator) and the JSON document. Profits in dollars, drawdowns and
// probabilities in percent in the table; the JSON keeps shares from 0 to 1.
#include <QChar>
#include <ostream>

#include "settings/SweepOutcome.h"

class TOutputTarget;

class TSweepReport {
  public:
    static void writeTable(const TSweepOutcome& sweep, QChar decimalSeparator, std::ostream& out);
    static void writeJson(const TSweepOutcome& sweep, TOutputTarget& target);
};
