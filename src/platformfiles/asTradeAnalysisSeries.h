/*
 * Reads one series: its name, then as many records as "TASeriesCount" allows, each under
 * "TASeriesItem_<j>_".
 */
#pragma once
// A named series of trade analysis records.
#include <string>
#include <vector>

#include "asTradeAnalysisRecord.h"

class TasTradeAnalysisSeries {
  public:
    std::string name;
    std::vector<TasTradeAnalysisRecord> records;

    void readFromLoader(const TasRecordReader& r) {
        name = r.string("TASeriesName");
        // Cleared first so that a repeated read replaces the records instead of appending.
        records.clear();
        const int n = r.count("TASeriesCount", sizeof(TasTradeAnalysisRecord));
        if (n > 0) records.reserve(n);
        for (int j = 0; j < n; ++j)
            records.emplace_back().readFromLoader(r.item("TASeriesItem_", j));
    }
};
