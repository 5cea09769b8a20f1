#include "ValueSorter.h"

#include <QtGlobal>
#include <utility>

namespace {
// Partition exchange with the middle element as pivot. Of the two parts a pass leaves, the
// smaller is sorted by recursion and the larger by the loop, so the depth stays within log2 of
// the length whatever the order of the values (a list that rises and then falls would
// otherwise recurse once per pair of entries and run out of stack). The parts are disjoint,
// so the order in which they are sorted does not change the result.
void quickSort(double* a, qint64 low, qint64 high) {
    while (low < high) {
        qint64 i = low;
        qint64 j = high;
        const double pivot = a[static_cast<quint64>(low + high) / 2];
        do {
            while (a[i] < pivot) ++i;
            while (a[j] > pivot) --j;
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - low < high - i) {
            if (low < j) quickSort(a, low, j);
            low = i;
        } else {
            if (i < high) quickSort(a, i, high);
            high = j;
        }
    }
}
}  // namespace

void TValueSorter::sortValues(MyDoubleList& list, int low, int high) {
    if (low < 0 || high >= static_cast<qint64>(list.size()) || low >= high) return;
    quickSort(list.data(), low, high);
}

void TValueSorter::sortValues(MyDoubleList& list) {
    if (list.size() < 2) return;
    quickSort(list.data(), 0, static_cast<qint64>(list.size()) - 1);
}
