#include "EquityBandBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
// A block of paths small enough to stay in the cache while it is moved into place.
constexpr std::size_t kBlockBytes = 512 * 1024;
constexpr std::size_t kMaxBlockRows = 64;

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
}  // namespace

TEquityBandBuilder::TEquityBandBuilder(std::size_t trials, std::size_t pathLength)
    : m_trials(trials),
      m_pathLength(pathLength),
      m_blockRows(std::clamp<std::size_t>(kBlockBytes / (pathLength * sizeof(double)), 1,
                                          kMaxBlockRows)) {
    assert(trials >= 1 && pathLength >= 1);
    m_blockRows = std::min(m_blockRows, trials);
    m_values.resize(trials * pathLength);
    m_block.resize(m_blockRows * pathLength);
}

void TEquityBandBuilder::finishRow(std::size_t trial, std::size_t written) {
    assert(written >= 1 && written <= m_pathLength);
    double* r = row(trial);
    std::fill(r + written, r + m_pathLength, r[written - 1]);
    const std::size_t rows = trial + 1 - m_blockStart;
    if (rows == m_blockRows || trial + 1 == m_trials) flush(rows);
}

void TEquityBandBuilder::flush(std::size_t rows) {
    double* out = m_values.data() + m_blockStart;
    for (std::size_t k = 0; k < m_pathLength; ++k) {
        const double* in = m_block.data() + k;
        double* to = out + k * m_trials;
        for (std::size_t r = 0; r < rows; ++r) to[r] = in[r * m_pathLength];
    }
    m_blockStart += rows;
}

std::array<double, TEquityBands::Percentiles.size()> TEquityBandBuilder::select(double* values,
                                                                                std::size_t n) {
    std::array<std::size_t, TEquityBands::Percentiles.size()> at{};
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = percentileIndex(TEquityBands::Percentiles[i], n);
    selectInto(values, 0, n, at.data(), at.data() + at.size());
    std::array<double, TEquityBands::Percentiles.size()> out{};
    for (std::size_t i = 0; i < at.size(); ++i) out[i] = values[at[i]];
    return out;
}

TEquityBands TEquityBandBuilder::build() {
    assert(m_blockStart == m_trials);
    TEquityBands bands;
    bands.trials = m_trials;
    bands.values.resize(m_pathLength);
    for (std::size_t k = 0; k < m_pathLength; ++k)
        bands.values[k] = select(m_values.data() + k * m_trials, m_trials);
    m_values.clear();
    m_values.shrink_to_fit();
    return bands;
}
