#include "ValueSorter.h"

#include <QtGlobal>
#include <utility>

namespace {
void quickSort(double* a, qint64 low, qint64 high) {
    qint64 i = low;
    do {
        i = low;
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
        if (low < j) quickSort(a, low, j);
        low = i;
    } while (i < high);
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
