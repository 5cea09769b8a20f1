#pragma once
// The closed positions of one slot of the closed-position table, in file order.
#include <vector>

#include "asCurrentPosition.h"

class TasClosedPositionList {
  public:
    std::vector<TasCurrentPosition> items;

    int count() const { return static_cast<int>(items.size()); }
    // k = 0 is the last position read, count - 1 the first; nullptr outside that range.
    const TasCurrentPosition* itemFromEnd(int k) const {
        if (k < 0 || k >= count()) return nullptr;
        return &items[items.size() - 1 - static_cast<std::size_t>(k)];
    }

    void clear() { items.clear(); }
    // Reads under the slot's prefix: "ClosedPositionsListCount" and the items
    // "ClosedPositionsListItem_" j "_".
    void readFromLoader(const TasRecordReader& r) {
        clear();
        const int n = r.count("ClosedPositionsListCount", sizeof(TasCurrentPosition));
        if (n > 0) items.reserve(n);
        for (int j = 0; j < n; ++j)
            items.emplace_back().readFromLoader(r.item("ClosedPositionsListItem_", j));
    }
};
