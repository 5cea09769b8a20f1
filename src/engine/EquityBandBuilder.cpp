#include "EquityBandBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <thread>

#include "common/FanOut.h"

namespace {
// A block of paths small enough to stay in the cache while it is moved into place.
constexpr std::size_t kBlockBytes = 512 * 1024;
constexpr std::size_t kMaxBlockRows = 64;
// Below this many values a plain selection is as quick as counting into buckets.
constexpr std::size_t kFewValues = 512;
constexpr std::size_t kBuckets = 2048;

using Band = TEquityBandBuilder::Band;
constexpr std::size_t kBands = TEquityBands::Percentiles.size();

std::size_t percentileIndex(double p, std::size_t n) {
    const double at = std::floor(p / 100.0 * double(n));
    return at <= 0 ? 0 : std::min(n - 1, std::size_t(at));
}

// Puts the elements at the wanted indices [first, last) (ascending) in place, the middle one
// first so that each side only sorts out its own part.
void selectInto(double* values, std::size_t begin, std::size_t end, const std::size_t* first,
                const std::size_t* last) {
    if (first == last || begin >= end) return;
    const std::size_t* mid = first + (last - first) / 2;
    std::nth_element(values + begin, values + *mid, values + end);
    const std::size_t* left = mid;
    while (left != first && *(left - 1) == *mid) --left;
    const std::size_t* right = mid + 1;
    while (right != last && *right == *mid) ++right;
    selectInto(values, begin, *mid, first, left);
    selectInto(values, *mid + 1, end, right, last);
}

Band selectFew(double* values, std::size_t n, const std::array<std::size_t, kBands>& at) {
    selectInto(values, 0, n, at.data(), at.data() + at.size());
    Band out{};
    for (std::size_t i = 0; i < kBands; ++i) out[i] = values[at[i]];
    return out;
}
}  // namespace

TEquityBandBuilder::TEquityBandBuilder(std::size_t trials, std::size_t pathLength)
    : m_trials(trials),
      m_pathLength(pathLength),
      m_blockRows(
          std::clamp<std::size_t>(kBlockBytes / (pathLength * sizeof(double)), 1, kMaxBlockRows)),
      m_values(trials * pathLength * sizeof(double)) {
    assert(trials >= 1 && pathLength >= 1);
    m_blockRows = std::min(m_blockRows, trials);
    m_block.resize(m_blockRows * pathLength);
    m_least.assign(pathLength, HUGE_VAL);
    m_greatest.assign(pathLength, -HUGE_VAL);
}

void TEquityBandBuilder::finishRow(std::size_t trial, std::size_t written) {
    assert(written >= 1 && written <= m_pathLength);
    double* r = row(trial);
    std::fill(r + written, r + m_pathLength, r[written - 1]);
    const std::size_t rows = trial + 1 - m_blockStart;
    if (rows == m_blockRows || trial + 1 == m_trials) flush(rows);
}

void TEquityBandBuilder::flush(std::size_t rows) {
    double* out = reinterpret_cast<double*>(m_values.data()) + m_blockStart;
    for (std::size_t k = 0; k < m_pathLength; ++k) {
        const double* in = m_block.data() + k;
        double* to = out + k * m_trials;
        double least = m_least[k];
        double greatest = m_greatest[k];
        for (std::size_t r = 0; r < rows; ++r) {
            const double v = in[r * m_pathLength];
            to[r] = v;
            least = v < least ? v : least;
            greatest = v > greatest ? v : greatest;
        }
        m_least[k] = least;
        m_greatest[k] = greatest;
    }
    m_blockStart += rows;
}

// The values are counted into buckets of equal width between their least and greatest, which
// tells in which bucket each wanted rank lies and its rank there; only those buckets' values
// are then gathered and selected among. The bucket of a value never falls as the value rises,
// so the result is exact whatever the spread; a spread too wide to divide falls back to a
// plain selection.
Band TEquityBandBuilder::select(double* values, std::size_t n, double* scratch) {
    double lo = values[0];
    double hi = values[0];
    for (std::size_t i = 1; i < n; ++i) {
        lo = values[i] < lo ? values[i] : lo;
        hi = values[i] > hi ? values[i] : hi;
    }
    return select(values, n, scratch, lo, hi);
}

Band TEquityBandBuilder::select(double* values, std::size_t n, double* scratch, double lo,
                                double hi) {
    std::array<std::size_t, kBands> at{};
    for (std::size_t i = 0; i < kBands; ++i)
        at[i] = percentileIndex(TEquityBands::Percentiles[i], n);
    if (n < kFewValues) return selectFew(values, n, at);
    if (!(hi > lo)) return Band{lo, lo, lo, lo, lo};
    const double scale = double(kBuckets) / (hi - lo);
    if (!std::isfinite(scale) || !(scale > 0)) return selectFew(values, n, at);
    const auto bucketOf = [lo, scale](double v) {
        return std::min(kBuckets - 1, static_cast<std::size_t>((v - lo) * scale));
    };

    std::array<std::uint32_t, kBuckets> count{};
    for (std::size_t i = 0; i < n; ++i) ++count[bucketOf(values[i])];

    // Each wanted rank's bucket, its rank within that bucket, and where the bucket's values
    // gather.
    std::array<std::uint8_t, kBuckets> slot;
    slot.fill(0xFF);
    std::array<std::size_t, kBands> gatherAt{};
    std::array<std::size_t, kBands> gatherCount{};
    std::array<std::size_t, kBands> filled{};
    std::array<std::size_t, kBands> wantedSlot{};
    std::array<std::size_t, kBands> wantedRank{};
    std::size_t slots = 0;
    std::size_t gathered = 0;
    std::size_t rank = 0;  // of bucket b's first value
    std::size_t b = 0;
    for (std::size_t i = 0; i < kBands; ++i) {
        while (rank + count[b] <= at[i]) rank += count[b++];
        if (slot[b] == 0xFF) {
            slot[b] = static_cast<std::uint8_t>(slots);
            gatherAt[slots] = gathered;
            gatherCount[slots] = count[b];
            gathered += count[b];
            ++slots;
        }
        wantedSlot[i] = slot[b];
        wantedRank[i] = at[i] - rank;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t s = slot[bucketOf(values[i])];
        if (s != 0xFF) scratch[gatherAt[s] + filled[s]++] = values[i];
    }
    Band out{};
    for (std::size_t i = 0; i < kBands; ++i) {
        double* const first = scratch + gatherAt[wantedSlot[i]];
        double* const nth = first + wantedRank[i];
        std::nth_element(first, nth, first + gatherCount[wantedSlot[i]]);
        out[i] = *nth;
    }
    return out;
}

TEquityBands TEquityBandBuilder::build() {
    assert(m_blockStart == m_trials);
    TEquityBands bands;
    bands.trials = m_trials;
    bands.values.resize(m_pathLength);
    double* const values = reinterpret_cast<double*>(m_values.data());
    // The positions' bands are independent: split them between the cores.
    const std::size_t threads = std::clamp<std::size_t>(
        std::min<std::size_t>(std::thread::hardware_concurrency(), m_pathLength / 64), 1, 16);
    std::vector<std::vector<double>> scratch(threads, std::vector<double>(m_trials));
    const auto work = [&](int t) {
        const std::size_t part = static_cast<std::size_t>(t);
        for (std::size_t k = part; k < m_pathLength; k += threads)
            bands.values[k] = m_boundsKnown
                                  ? select(values + k * m_trials, m_trials, scratch[part].data(),
                                           m_least[k], m_greatest[k])
                                  : select(values + k * m_trials, m_trials, scratch[part].data());
    };
    TFanOut::run(static_cast<int>(threads), work);
    m_values = TLargeBlock();
    return bands;
}
