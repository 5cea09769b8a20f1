#pragma once
// The trade analysis of a system: its series and the lookup table stored with them. Owns both.
#include <vector>

#include "asFastLookupTable.h"
#include "asTradeAnalysisSeries.h"

class TasTradeAnalysis {
  public:
    std::vector<TasTradeAnalysisSeries> series;
    TasFastLookupTable lookup{TasFastLookupTable::kDefaultSlotCount};

    void clear() {
        series.clear();
        lookup.clear();
    }
    void readFromLoader(const TasRecordReader& r) {
        clear();
        const int n = r.count("TradeAnalysisCount", sizeof(TasTradeAnalysisSeries));
        if (n > 0) series.reserve(n);
        for (int i = 0; i < n; ++i)
            series.emplace_back().readFromLoader(r.item("TradeAnalysisItem_", i));
        lookup.loadFromKeys(r.prefix() + "TradeAnalysisLookup_", r.loader(), r.budget());
    }
};
