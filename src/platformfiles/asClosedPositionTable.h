#pragma once
// The closed positions of a system, one slot per current position (slot i belongs with
// current position i). Owns its slots; a slot is empty until getList creates its list.
#include <memory>
#include <vector>

#include "asClosedPositionList.h"

class TasClosedPositionTable {
  public:
    int slotCount() const { return static_cast<int>(slots_.size()); }
    // The slot's list, created empty when the slot has none; nullptr outside 0 .. slots - 1.
    TasClosedPositionList* getList(int slot);
    // Appends empty slots until there are at least n.
    void grow(int n);
    void clear() { slots_.clear(); }

    // "ClosedPositionsTableCount" (a non-empty text that is not a number counts as 1) and
    // each slot under "ClosedPositionsTableItem_" i "_".
    void readFromLoader(const TasRecordReader& r);

  private:
    std::vector<std::unique_ptr<TasClosedPositionList>> slots_;
};
