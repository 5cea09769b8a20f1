#pragma once
// What varsolo-cli prints for a finished run: the readable summary (percentiles of the seven
// results, then the percentiles with 95 % intervals, the probabilities, the ratio and the
// original order, the resampling mode and the dependence of the positions in their own order,
// with the regional decimal separator) and the JSON document.
#include <QChar>
#include <ostream>

#include "engine/RunOutcome.h"

class TOutputTarget;
class TKeyValueText;

class TRunReport {
  public:
    // The percentiles the summary shows.
    static constexpr int Percentiles[] = {0, 5, 25, 50, 75, 95, 100};

    static void writeSummary(const TRunOutcome& outcome, QChar decimalSeparator, std::ostream& out);
    // settings: the run's setting-file entries (TSettingFile::toEntries), written as "settings".
    static void writeJson(const TRunOutcome& outcome, const TKeyValueText& settings,
                          TOutputTarget& target);
};
