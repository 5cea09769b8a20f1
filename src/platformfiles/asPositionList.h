#pragma once
// A list of positions (the current or the previous positions of a system), in file order.
#include <string_view>
#include <vector>

#include "asCurrentPosition.h"

class TasPositionList {
  public:
    std::vector<TasCurrentPosition> items;

    void clear() { items.clear(); }
    // Items under itemKey i "_", as many as countKey says (none for a negative count).
    void readFromLoader(const TasRecordReader& r, std::string_view countKey,
                        std::string_view itemKey) {
        clear();
        const int n = r.count(countKey, sizeof(TasCurrentPosition));
        if (n > 0) items.reserve(n);
        for (int i = 0; i < n; ++i) items.emplace_back().readFromLoader(r.item(itemKey, i));
    }
};
