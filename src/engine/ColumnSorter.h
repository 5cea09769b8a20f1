#pragma once
// Sorts result columns ascending, each to the very values TValueSorter::sortValues gives:
// a least-significant-digit radix sort on the doubles' bit patterns, a counting sort for
// columns of small whole numbers (the run lengths), several columns at once on all cores. A
// column holding NaN, or both -0.0 and +0.0 (equal to the comparison, so their order is the
// quicksort's own), is left to sortValues. Throws std::bad_alloc when the scratch memory is
// not to be had.
#include <vector>

#include "common/MyDoubleList.h"

class TColumnSorter {
  public:
    static void sortColumn(MyDoubleList& column);
    // Each column sorted on its own; up to threads at once (0: every core) when there are
    // enough values to share.
    static void sortColumns(const std::vector<MyDoubleList*>& columns, int threads = 0);
};
