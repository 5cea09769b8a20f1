#pragma once
// How each result column is named and shown: its JSON key, its label in the command line's
// summary, the chart that draws it as a percentile curve, and its decimals. One row per
// TResultColumn, in column order.
#include <QLatin1String>
#include <span>

#include "engine/ResultColumns.h"

struct TResultColumnInfo {
    TResultColumn column;
    const char* jsonKey;
    const char* summaryLabel;
    QLatin1String chart;  // object name of the chart
    int decimals;
};

class TResultColumnTable {
  public:
    static std::span<const TResultColumnInfo> rows();
};
