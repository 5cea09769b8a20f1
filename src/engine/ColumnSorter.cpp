#include "ColumnSorter.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>

#include "ValueSorter.h"
#include "common/FanOut.h"

namespace {
constexpr quint64 kSignBit = quint64{1} << 63;
// Below this many values the quicksort is as quick.
constexpr std::size_t kFewValues = 64;
// Values below which the columns are sorted on the calling thread alone.
constexpr std::size_t kValuesPerThread = std::size_t(1) << 18;
constexpr std::size_t kDigits = 8;
constexpr std::size_t kRadix = 256;

// Bit patterns as unsigned keys in the doubles' order: negatives flipped whole, positives
// with the sign bit set. -0.0 comes just before +0.0; NaN beyond the infinities.
quint64 keyOf(double v) {
    const quint64 bits = std::bit_cast<quint64>(v);
    return (bits & kSignBit) ? ~bits : (bits | kSignBit);
}

double valueOf(quint64 key) {
    return std::bit_cast<double>((key & kSignBit) ? (key & ~kSignBit) : ~key);
}

// Whole numbers from 0 up to a bound that keeps the counts small: counted and written out.
bool countingSort(MyDoubleList& column) {
    const std::size_t n = column.size();
    const double most = double(std::max<std::size_t>(n, 65536));
    double top = 0;
    for (double v : column) {
        if (!(v >= 0 && v <= most) || std::signbit(v) || v != std::floor(v)) return false;
        top = v > top ? v : top;
    }
    std::vector<std::size_t> count(static_cast<std::size_t>(top) + 1);
    for (double v : column) ++count[static_cast<std::size_t>(v)];
    double* out = column.data();
    for (std::size_t value = 0; value < count.size(); ++value)
        out = std::fill_n(out, count[value], double(value));
    return true;
}

// Least significant digit first, a byte a digit (few enough buckets for the scattered writes
// to stay in the cache), skipping the bytes every key shares.
void radixSort(MyDoubleList& column) {
    const std::size_t n = column.size();
    std::array<std::array<std::size_t, kRadix>, kDigits> count{};
    bool negativeZero = false;
    bool positiveZero = false;
    bool nan = false;
    for (double& v : column) {
        nan = nan || v != v;
        if (v == 0) (std::signbit(v) ? negativeZero : positiveZero) = true;
        const quint64 key = keyOf(v);
        for (std::size_t d = 0; d < kDigits; ++d) ++count[d][(key >> (8 * d)) & 0xFF];
    }
    if (nan || (negativeZero && positiveZero)) {
        TValueSorter::sortValues(column);
        return;
    }
    // The keys' bits held in doubles (copied, never computed with), so that the column's own
    // storage takes turns with one scratch array.
    double* keys = column.data();
    std::unique_ptr<double[]> scratch(new double[n]);
    double* other = scratch.get();
    for (std::size_t i = 0; i < n; ++i) keys[i] = std::bit_cast<double>(keyOf(keys[i]));
    for (std::size_t d = 0; d < kDigits; ++d) {
        const std::size_t shift = 8 * d;
        std::array<std::size_t, kRadix>& c = count[d];
        if (c[(std::bit_cast<quint64>(keys[0]) >> shift) & 0xFF] == n) continue;  // all alike
        std::size_t sum = 0;
        for (std::size_t& slot : c) sum += std::exchange(slot, sum);
        for (std::size_t i = 0; i < n; ++i) {
            const double key = keys[i];
            other[c[(std::bit_cast<quint64>(key) >> shift) & 0xFF]++] = key;
        }
        std::swap(keys, other);
    }
    double* const out = column.data();
    for (std::size_t i = 0; i < n; ++i) out[i] = valueOf(std::bit_cast<quint64>(keys[i]));
}

}  // namespace

void TColumnSorter::sortColumn(MyDoubleList& column) {
    if (column.size() < kFewValues) {
        TValueSorter::sortValues(column);
        return;
    }
    if (!countingSort(column)) radixSort(column);
}

void TColumnSorter::sortColumns(const std::vector<MyDoubleList*>& columns, int threads) {
    const std::size_t cores =
        threads > 0 ? std::size_t(threads) : std::max(1u, std::thread::hardware_concurrency());
    std::size_t values = 0;
    for (const MyDoubleList* column : columns) values += column->size();
    // Sorting fewer values takes less than starting a thread.
    const std::size_t workers = values < kValuesPerThread ? 1 : std::min(cores, columns.size());
    std::atomic<std::size_t> next{0};
    TFanOut::run(static_cast<int>(workers), [&](int) {
        for (std::size_t c = next++; c < columns.size(); c = next++) sortColumn(*columns[c]);
    });
}
