#include "ValueSorter.h"

#include <QtGlobal>
#include <algorithm>
#include <utility>

namespace {
// Partition exchange with the middle element as pivot. Of the two parts a pass leaves, the
// smaller is sorted by recursion and the larger by the loop, so the depth stays within log2 of
// the length whatever the order of the values (a list that rises and then falls would
// otherwise recurse once per pair of entries and run out of stack). The parts are disjoint,
// so the order in which they are sorted does not change the result.
// Orders that keep splitting off a few values at a time would still take quadratic time; once
// a range has been split more often than a balanced split would need (the budget), it is
// finished by the library sort, which yields the same ascending values.
void quickSort(double* a, qint64 low, qint64 high, int budget) {
    while (low < high) {
        if (budget-- <= 0) {
            std::sort(a + low, a + high + 1);
            return;
        }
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
            if (low < j) quickSort(a, low, j, budget);
            low = i;
        } else {
            if (i < high) quickSort(a, i, high, budget);
            high = j;
        }
    }
}

int splitBudget(qint64 count) {
    int log2 = 0;
    while ((qint64{1} << log2) < count) ++log2;
    return 2 * log2 + 16;
}
}  // namespace

void TValueSorter::sortValues(MyDoubleList& list, int low, int high) {
    if (low < 0 || high >= static_cast<qint64>(list.size()) || low >= high) return;
    quickSort(list.data(), low, high, splitBudget(qint64{high} - low + 1));
}

void TValueSorter::sortValues(MyDoubleList& list) {
    if (list.size() < 2) return;
    const auto n = static_cast<qint64>(list.size());
    quickSort(list.data(), 0, n - 1, splitBudget(n));
}
