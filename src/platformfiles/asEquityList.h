/*
 * Reads the equity points in item-number order into one vector.
 */
#pragma once
// The equity history of a system, oldest first.
#include <vector>

#include "asEquity.h"

class TasEquityList {
  public:
    std::vector<TasEquity> items;

    void clear() { items.clear(); }
    void readFromLoader(const TasRecordReader& r) {
        clear();
        // Space is reserved only for a positive n; a count of zero leaves the list empty.
        const int n = r.count("EquityList_Count", sizeof(TasEquity));
        if (n > 0) items.reserve(n);
        for (int i = 0; i < n; ++i)
            items.emplace_back().readFromLoader(r.item("EquityList_Item_", i));
    }
};
