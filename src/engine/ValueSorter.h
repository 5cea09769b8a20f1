#pragma once
// SortValues: the in-place ascending quicksort of a range of a list (classic partition
// exchange, middle pivot). Used on the positions list and on every result column.
#include "common/MyDoubleList.h"

class TValueSorter {
  public:
    // Sorts list[low .. high] (both inclusive). Nothing happens when low >= high or the range
    // does not lie inside the list.
    static void sortValues(MyDoubleList& list, int low, int high);
    // The whole list.
    static void sortValues(MyDoubleList& list);
};
